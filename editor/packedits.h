#pragma once

#include "editorcontext.h"
#include "headerfield.h"
#include "smileitem.h"

#include <QList>
#include <QObject>

class EditHistory;
class EventModel;
struct EntryRow;

// What the steps of the history do to the pack and to the window that shows it. The entry
// count and the current entry change here alone, so that a step and its undo keep them true.
class PackEdits : public QObject
{
    Q_OBJECT

public:
    PackEdits(const EditorContext &context, EventModel &events, EditHistory &history);

    void putHeader(HeaderField field, const QString &value);
    // The whole value, where it came from included: undoing back gives back the line as read.
    void putEntry(int index, const SmileItem &item);
    // The last of the entries inserted becomes current.
    void insertEntries(int first, const QList<SmileItem> &items, const QList<EntryRow> &rows);
    void removeEntries(int first, int count, int thenCurrent);
    // The moved entry is current afterwards.
    void moveEntry(int from, int to);

signals:
    // More than the current entry changed: entries moved, or several came or went.
    void entriesRearranged();

private:
    // Makes index current and shows it, as selecting its row would.
    void showEntryAt(int index);

    EditorContext m_context;
    EventModel &m_events;
    EditHistory &m_history;
};
