#include "packedits.h"

#include "edithistory.h"
#include "entrylist.h"
#include "eventmodel.h"
#include "mainwindowui.h"
#include "smilepack.h"

#include <QLineEdit>

PackEdits::PackEdits(const EditorContext &context, EventModel &events, EditHistory &history)
    : QObject(&history)
    , m_context(context)
    , m_events(events)
    , m_history(history)
{ }

void PackEdits::putHeader(HeaderField field, const QString &value)
{
    const EditHistory::Quiet quiet(m_history);
    m_context.pack.setHeader(field, value);
    m_events.setBoxText(m_context.ui.headerBoxes()[static_cast<int>(field)], value);
}

void PackEdits::putEntry(int index, const SmileItem &item)
{
    SmileItem &entry = m_context.pack.Items[index];
    // A row is drawn by its entry's flag alone; telling the list of each key typed would cost
    // milliseconds on the largest pack.
    const bool flagChanged = entry.Hidden != item.Hidden;
    entry = item;
    if (flagChanged)
        m_context.ui.lst_Main->refreshRow(index);
    if (index != m_context.pack.SelIndex) {
        showEntryAt(index);
        return;
    }
    // The current entry changed in place: as after typing, no picture check.
    const EditHistory::Quiet quiet(m_history);
    m_events.refreshEntry();
}

void PackEdits::showEntryAt(int index)
{
    const EditHistory::Quiet quiet(m_history);
    m_context.ui.lst_Main->makeCurrent(index);
    m_context.pack.SelIndex = static_cast<qint16>(index);
    m_events.showEntry();
}

void PackEdits::insertEntries(int first, const QList<SmileItem> &items, const QList<EntryRow> &rows)
{
    for (qsizetype k = 0; k < items.size(); ++k)
        m_context.pack.insertItem(first + k, items.at(k));
    m_context.ui.lst_Main->insertRowList(first, rows);
    showEntryAt(first + int(items.size()) - 1);
    if (items.size() > 1)
        emit entriesRearranged();
}

void PackEdits::removeEntries(int first, int count, int thenCurrent)
{
    m_context.pack.removeItems(first, count);
    m_context.ui.lst_Main->removeRowRange(first, count);
    showEntryAt(thenCurrent);
    if (count > 1)
        emit entriesRearranged();
}

void PackEdits::moveEntry(int from, int to)
{
    SmilePack &pack = m_context.pack;
    const bool wasCurrent = from == pack.SelIndex;
    pack.moveItem(from, to);
    m_context.ui.lst_Main->moveRow(from, to);
    if (wasCurrent) {
        // It is shown already: only its row and its place follow.
        pack.SelIndex = static_cast<qint16>(to);
        m_context.ui.lst_Main->makeCurrent(to);
    } else {
        showEntryAt(to);
    }
    emit entriesRearranged();
}
