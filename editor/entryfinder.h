// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class PackBinding;
class WindowStates;
struct MainWindowUi;
struct SmilePack;

// Ctrl+F's find bar over the entries: typing shows the first entry from the current one on that
// holds the text, Enter and F3 the next one after it, round past the end.
class EntryFinder
{
public:
    EntryFinder(
        const SmilePack &pack, MainWindowUi &ui, const WindowStates &states, PackBinding &binding);

    void open();
    // F3: opens the bar when closed; goes on from the current entry with the text it holds.
    void findNext();
    void typed(const QString &text);
    void close();

private:
    void findFrom(int start);

    const SmilePack &m_pack;
    // The find bar, and the window that makes room for it.
    MainWindowUi &m_ui;
    const WindowStates &m_states;
    PackBinding &m_binding;
};
