// SPDX-License-Identifier: GPL-3.0-or-later
#include "smilepack.h"

#include "sharedtext.h"

using namespace Qt::StringLiterals;

// Edits the open pack's entry table and header strings in memory. Appending, inserting and
// removing change Items and Count together, while DelSmile and EraseItems shrink Items alone, so
// their caller must set Count afterwards. Field and hidden edits mark an entry changed, which
// makes a save compare it with its source line. Growth first resizes Items to Count, dropping
// entries beyond it.
void SmilePack::ResetItems()
{
    Items = { SmileItem {} };
    Count = 1;
}

bool SmilePack::AppendItem()
{
    if (Count >= MaxCount)
        return false;
    // With Count 3 and five stored entries, Count becomes 4, the table is cut to 3, and the append
    // makes it 4.
    ++Count;
    // The table follows Count: whatever stood at Count-1 or beyond is not kept.
    if (Items.size() != Count - 1)
        Items.resize(Count - 1);
    Items.append(SmileItem());
    return true;
}

PackError SmilePack::DelSmile(qint32 index)
{
    // Tested before the range check, which would report -1 as a bad index.
    if (index == -1)
        return {};
    if (index < 0 || index >= Items.size())
        return { ErrorNumber::BadIndex, u"Откуда такой индекс?"_s };
    Items.removeAt(index);
    return {};
}

void SmilePack::EraseItems()
{
    // The fields read from the file share its text: their counts go back at once.
    if (source && Items.isDetached()) {
        SharedPiecesRelease release(source->text);
        for (SmileItem &item : Items) {
            for (int f = 0; f < EntryFieldCount; ++f)
                release.release(item.field(EntryField(f)));
        }
    }
    Items = {};
}

void SmilePack::setField(qsizetype index, EntryField field, const QString &value)
{
    SmileItem &item = Items[index];
    QString &text = item.field(field);
    // An equal value leaves the entry unmarked, so its line can still be written as it was read.
    if (text == value)
        return;
    text = value;
    item.changed = true;
}

void SmilePack::setHidden(qsizetype index, bool hidden)
{
    SmileItem &item = Items[index];
    if (item.Hidden == hidden)
        return;
    item.Hidden = hidden;
    item.changed = true;
}

bool SmilePack::insertItem(qsizetype index, const SmileItem &item)
{
    if (Count >= MaxCount)
        return false;
    // Makes index Count the end of the table, so inserting there appends.
    Items.resize(Count);
    Items.insert(index, item);
    ++Count;
    return true;
}

void SmilePack::removeItems(qsizetype first, qsizetype count)
{
    Items.remove(first, count);
    Count = static_cast<qint16>(Count - count);
}

void SmilePack::moveItem(qsizetype from, qsizetype to)
{
    Items.move(from, to);
}

QString &SmilePack::header(HeaderField field)
{
    switch (field) {
    case HeaderField::Name:
        return Name;
    case HeaderField::Author:
        return Author;
    case HeaderField::Date:
        return Date;
    case HeaderField::Version:
        return Version;
    case HeaderField::SelectionSize:
        return SelectionSize;
    case HeaderField::ButtonSmiley:
        break;
    }
    return ButtonSmiley;
}

const QString &SmilePack::header(HeaderField field) const
{
    // The non-const overload only picks a reference and writes nothing, so casting const away
    // changes no state.
    return const_cast<SmilePack *>(this)->header(field);
}
