#pragma once

#include "editorcontext.h"

#include <QObject>

class EventModel;
class PackEdits;
class QUndoCommand;
class QUndoStack;

// One history of the pack's edits for Undo and Redo, and whether the pack differs from what
// was last opened, created or saved. A command builds its step and pushes it here; the push
// makes the edit (the step's redo), and undo takes it back.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    EditHistory(const EditorContext &context, EventModel &events, QObject *parent);

    QUndoStack *stack() const { return m_stack; }
    // What the steps edit through.
    PackEdits &edits() const { return *m_edits; }
    bool isClean() const;
    void setClean();
    // Open, New and Close: a new history, with nothing unsaved.
    void restart();

    // Makes the step's edit; while recording, the step goes on the history, to be undone.
    void push(QUndoCommand *step);
    // The step a new one may join (typing on in the same box), if any: none past a save.
    const QUndoCommand *openStep() const;

    // Edits that code makes as part of a larger action (New, Open, Close, showing an entry,
    // Undo itself) are no steps of their own while a Quiet lives.
    class Quiet
    {
    public:
        explicit Quiet(EditHistory &history);
        ~Quiet();
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        EditHistory &m_history;
    };
    bool isRecording() const { return m_quiet == 0; }

signals:
    void cleanChanged(bool clean);
    // A new history began: another pack, or none.
    void restarted();
    // A step moved entries or added or removed several: more than the current entry changed.
    void entriesRearranged();

private:
    QUndoStack *const m_stack;
    PackEdits *const m_edits;
    int m_quiet = 0;
};
