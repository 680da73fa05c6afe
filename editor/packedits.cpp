// SPDX-License-Identifier: GPL-3.0-or-later
#include "packedits.h"

#include "smilepack.h"

PackEdits::PackEdits(SmilePack &pack, QObject *parent)
    : QObject(parent)
    , m_pack(pack)
{ }

void PackEdits::putHeader(HeaderField field, const QString &value)
{
    m_pack.setHeader(field, value);
    emit headerChanged(field);
}

void PackEdits::putEntry(int index, const SmileItem &item)
{
    SmileItem &entry = m_pack.Items[index];
    // A row is drawn by its entry's flag alone; telling the list of each key typed would cost
    // milliseconds on the largest pack.
    const bool hiddenChanged = entry.Hidden != item.Hidden;
    entry = item;
    if (index != m_pack.SelIndex)
        makeCurrent(index);
    emit entryChanged(index, hiddenChanged);
}

void PackEdits::makeCurrent(int index)
{
    m_pack.SelIndex = static_cast<qint16>(index);
    emit currentChanged(index);
}

void PackEdits::insertEntries(int first, const QList<SmileItem> &items, const QList<EntryRow> &rows)
{
    for (qsizetype k = 0; k < items.size(); ++k)
        m_pack.insertItem(first + k, items.at(k));
    emit entriesInserted(first, rows);
    makeCurrent(first + int(items.size()) - 1);
    emit entriesRearranged();
}

void PackEdits::removeEntries(int first, int count, int thenCurrent)
{
    m_pack.removeItems(first, count);
    emit entriesRemoved(first, count);
    makeCurrent(thenCurrent);
    emit entriesRearranged();
}

void PackEdits::moveEntry(int from, int to)
{
    const bool wasCurrent = from == m_pack.SelIndex;
    m_pack.moveItem(from, to);
    m_pack.SelIndex = static_cast<qint16>(to);
    emit entryMoved(from, to);
    // It is shown already: only its row and its place followed.
    if (!wasCurrent)
        emit currentChanged(to);
    emit entriesRearranged();
}
