// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class PackEdits;
class QUndoCommand;
class QUndoStack;
struct SmilePack;

// One history of the pack's edits for Undo and Redo, and whether the pack differs from what
// was last opened, created or saved. A command builds its step and pushes it here; the push
// makes the edit (the step's redo), and undo takes it back.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    EditHistory(SmilePack &pack, QObject *parent);

    QUndoStack *stack() const { return m_stack; }
    // What the steps edit through, and what tells the window of each edit.
    PackEdits &edits() const { return *m_edits; }
    bool isClean() const;
    void setClean();
    // Open, New and Close: a new history, with nothing unsaved.
    void restart();

    // Makes the step's edit; the step goes on the history, to be undone.
    void push(QUndoCommand *step);
    // The step a new one may join (typing on in the same box), if any: none past a save.
    const QUndoCommand *openStep() const;

signals:
    void cleanChanged(bool clean);
    // A new history began: another pack, or none.
    void restarted();

private:
    QUndoStack *const m_stack;
    PackEdits *const m_edits;
};
