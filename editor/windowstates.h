// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editorcontext.h"

class PackBinding;
struct MainWindowUi;

// The window's two states, no pack and pack open, and its caption.
class WindowStates
{
public:
    WindowStates(const EditorContext &context, MainWindowUi &ui, PackBinding &binding);

    // False (and nothing done but the row check) when the list has no row 0: the caller
    // reports 380.
    bool ShowPack();
    void HidePack();
    // Whether a pack is open: the one question every command called from code asks, as the
    // menus' states answer it for the user.
    bool packOpen() const { return m_packOpen; }
    // The menu and its entry on the menu bar: a disabled menu also stops its items' shortcuts.
    void enableSmileyMenu(bool enabled);
    void setPackCaption();

private:
    // The menu items that work on an open pack.
    void enablePackCommands(bool enabled);

    EditorContext m_context;
    MainWindowUi &m_ui;
    PackBinding &m_binding;
    bool m_packOpen = false;
};
