// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editorcontext.h"

class EditHistory;
class PackBinding;
class WindowStates;

#include <QStringList>

// The commands on entries: Add, Delete, the picture picker of the current entry, pictures
// added many at once, and the order of the entries.
class EntryCommands
{
public:
    EntryCommands(const EditorContext &context, const WindowStates &states, PackBinding &binding,
        EditHistory &history);

    void addSmile();
    void deleteSmile();
    void pickPicture();
    // The picture dialog with several files allowed, then addPictureFiles.
    void addPictures();
    // One new entry per picture at the end, in one step; the last one becomes current. One
    // message says how many were added and which were skipped.
    void addPictureFiles(const QStringList &files);
    void moveUp();
    void moveDown();
    // The entry at from goes to index to; its line moves with it in the file.
    void moveEntry(int from, int to);

private:
    EditorContext m_context;
    const WindowStates &m_states;
    PackBinding &m_binding;
    EditHistory &m_history;
};
