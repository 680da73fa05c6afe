#pragma once

#include "editorcontext.h"
#include "headerfield.h"
#include "smileitem.h"

#include <QObject>

class EventModel;
class QUndoStack;
struct EntryRow;

// One history of the pack's edits for Undo and Redo, and whether the pack differs from what
// was last opened, created or saved. Each step is recorded after its edit was made; undoing
// puts back the values as they were (an entry whole, with where it came from) and shows them.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    EditHistory(const EditorContext &context, EventModel &events, QObject *parent);

    QUndoStack *stack() const { return m_stack; }
    bool isClean() const;
    void setClean();
    // Open, New and Close: a new history, with nothing unsaved.
    void restart();

    // Edits that code makes as part of a larger step (Add's defaults, showing an entry, New,
    // Open, Undo itself) are no steps of their own while a Quiet lives.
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

    void headerTyped(HeaderField field, const QString &before);
    // An entry's field typed into: a run of typing into one box of one entry is one step.
    void fieldTyped(int index, EntryField field, const SmileItem &before);
    // An entry changed at once (the hidden flag, a picture picked).
    void entryChanged(int index, const SmileItem &before);
    void entryAdded(int index, int previousIndex);
    // The entry and the row at index, taken out; the current entry was index.
    void entryDeleted(int index, const SmileItem &item, const EntryRow &row);
    // count entries appended from first on, in one step.
    void entriesAdded(int first, int count, int previousIndex);
    void entryMoved(int from, int to);

signals:
    void cleanChanged(bool clean);
    // A new history began: another pack, or none.
    void restarted();
    // A step moved entries or added or removed several: more than the current entry changed.
    void entriesRearranged();

private:
    friend class HeaderStep;
    friend class EntryStep;
    friend class AddStep;
    friend class DeleteStep;
    friend class BatchAddStep;
    friend class MoveStep;

    // What the steps do to the pack and the window when undone or redone.
    void putHeader(HeaderField field, const QString &value);
    void putEntry(int index, const SmileItem &item);
    void showEntryAt(int index);
    void insertEntry(int index, const SmileItem &item, const EntryRow &row);
    void removeEntry(int index, int thenCurrent);
    void insertEntries(int first, const QList<SmileItem> &items, const QList<EntryRow> &rows);
    void removeEntries(int first, int count, int thenCurrent);
    void moveEntry(int from, int to);

    EditorContext m_context;
    EventModel &m_events;
    QUndoStack *const m_stack;
    int m_quiet = 0;
};
