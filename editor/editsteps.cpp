// SPDX-License-Identifier: GPL-3.0-or-later
#include "editsteps.h"

#include "packedits.h"

using namespace Qt::StringLiterals;

namespace {

enum StepId { HeaderTyping = 1, FieldTyping = 2 };

} // namespace

SmileItem editedItem(SmileItem item, EntryField field, const QString &text)
{
    item.field(field) = text;
    item.changed = true;
    return item;
}

SmileItem newEntry()
{
    SmileItem item = editedItem({}, EntryField::Value, u"0"_s);
    item.Smiles = u"=)"_s;
    item.PasteSmile = u"=)"_s;
    return item;
}

HeaderStep::HeaderStep(
    PackEdits &edits, HeaderField field, const QString &before, const QString &after)
    : m_edits(edits)
    , m_field(field)
    , m_before(before)
    , m_after(after)
{ }

int HeaderStep::id() const
{
    return HeaderTyping;
}

bool HeaderStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const HeaderStep *>(other);
    if (next->m_field != m_field)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

void HeaderStep::undo()
{
    m_edits.putHeader(m_field, m_before);
}

void HeaderStep::redo()
{
    m_edits.putHeader(m_field, m_after);
}

EntryStep::EntryStep(PackEdits &edits, int index, const SmileItem &before, const SmileItem &after,
    std::optional<EntryField> typed)
    : m_edits(edits)
    , m_index(index)
    , m_before(before)
    , m_after(after)
    , m_typed(typed)
{ }

EntryStep *EntryStep::typed(PackEdits &edits, const QUndoCommand *last, int index,
    const SmileItem &current, EntryField field, const QString &text)
{
    SmileItem after = editedItem(current, field, text);
    const auto *run = dynamic_cast<const EntryStep *>(last);
    // Typed back to where the run began: the entry as it was, its line as read.
    if (run && run->m_typed == field && run->m_index == index && run->m_before == after)
        after = run->m_before;
    return new EntryStep(edits, index, current, after, field);
}

int EntryStep::id() const
{
    return m_typed ? FieldTyping : -1;
}

bool EntryStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const EntryStep *>(other);
    if (next->m_index != m_index || next->m_typed != m_typed)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

void EntryStep::undo()
{
    m_edits.putEntry(m_index, m_before);
}

void EntryStep::redo()
{
    m_edits.putEntry(m_index, m_after);
}

InsertStep::InsertStep(PackEdits &edits, int first, const QList<SmileItem> &items,
    const QList<EntryRow> &rows, int previousIndex)
    : m_edits(edits)
    , m_first(first)
    , m_items(items)
    , m_rows(rows)
    , m_previousIndex(previousIndex)
{ }

void InsertStep::undo()
{
    m_edits.removeEntries(m_first, int(m_items.size()), m_previousIndex);
}

void InsertStep::redo()
{
    m_edits.insertEntries(m_first, m_items, m_rows);
}

RemoveStep::RemoveStep(PackEdits &edits, int index, const SmileItem &item, const EntryRow &row)
    : m_edits(edits)
    , m_index(index)
    , m_item(item)
    , m_row(row)
{ }

void RemoveStep::undo()
{
    m_edits.insertEntries(m_index, { m_item }, { m_row });
}

void RemoveStep::redo()
{
    m_edits.removeEntries(m_index, 1, m_index > 0 ? m_index - 1 : 0);
}

MoveStep::MoveStep(PackEdits &edits, int from, int to)
    : m_edits(edits)
    , m_from(from)
    , m_to(to)
{ }

void MoveStep::undo()
{
    m_edits.moveEntry(m_to, m_from);
}

void MoveStep::redo()
{
    m_edits.moveEntry(m_from, m_to);
}
