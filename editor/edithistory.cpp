#include "edithistory.h"

#include "entrylist.h"
#include "eventmodel.h"
#include "mainwindowui.h"
#include "packreader.h"
#include "smilepack.h"

#include <QLineEdit>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

enum StepId { HeaderTyping = 1, FieldTyping = 2 };

} // namespace

// Every step is pushed after its edit was made: the first redo, which push runs, is skipped.
class HeaderStep : public QUndoCommand
{
public:
    HeaderStep(EditHistory &history, HeaderField field, const QString &before)
        : m_history(history)
        , m_field(field)
        , m_before(before)
        , m_after(history.m_context.pack.header(field))
    { }

    int id() const override { return HeaderTyping; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const HeaderStep *>(other);
        if (next->m_field != m_field)
            return false;
        m_after = next->m_after;
        setObsolete(m_after == m_before);
        return true;
    }
    void undo() override { m_history.putHeader(m_field, m_before); }
    void redo() override
    {
        if (!std::exchange(m_first, false))
            m_history.putHeader(m_field, m_after);
    }

private:
    EditHistory &m_history;
    const HeaderField m_field;
    const QString m_before;
    QString m_after;
    bool m_first = true;
};

class EntryStep : public QUndoCommand
{
public:
    // typed: the field typed into, which later typing into the same box of the entry joins.
    EntryStep(
        EditHistory &history, int index, const SmileItem &before, std::optional<EntryField> typed)
        : m_history(history)
        , m_index(index)
        , m_before(before)
        , m_after(history.m_context.pack.Items.at(index))
        , m_typed(typed)
    { }

    int id() const override { return m_typed ? FieldTyping : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const EntryStep *>(other);
        if (next->m_index != m_index || next->m_typed != m_typed)
            return false;
        m_after = next->m_after;
        if (m_after == m_before) {
            // Typed back to where the run began: the entry is as it was, line and all.
            m_history.m_context.pack.Items[m_index] = m_before;
            setObsolete(true);
        }
        return true;
    }
    void undo() override { m_history.putEntry(m_index, m_before); }
    void redo() override
    {
        if (!std::exchange(m_first, false))
            m_history.putEntry(m_index, m_after);
    }

private:
    EditHistory &m_history;
    const int m_index;
    const SmileItem m_before;
    SmileItem m_after;
    const std::optional<EntryField> m_typed;
    bool m_first = true;
};

class AddStep : public QUndoCommand
{
public:
    AddStep(EditHistory &history, int index, int previousIndex)
        : m_history(history)
        , m_index(index)
        , m_previousIndex(previousIndex)
        , m_item(history.m_context.pack.Items.at(index))
        , m_row(history.m_context.ui.lst_Main->row(index))
    { }

    void undo() override { m_history.removeEntry(m_index, m_previousIndex); }
    void redo() override
    {
        if (!std::exchange(m_first, false))
            m_history.insertEntry(m_index, m_item, m_row);
    }

private:
    EditHistory &m_history;
    const int m_index;
    const int m_previousIndex;
    const SmileItem m_item;
    const EntryRow m_row;
    bool m_first = true;
};

class DeleteStep : public QUndoCommand
{
public:
    DeleteStep(EditHistory &history, int index, const SmileItem &item, const EntryRow &row)
        : m_history(history)
        , m_index(index)
        , m_item(item)
        , m_row(row)
    { }

    void undo() override { m_history.insertEntry(m_index, m_item, m_row); }
    void redo() override
    {
        if (!std::exchange(m_first, false))
            m_history.removeEntry(m_index, m_index > 0 ? m_index - 1 : 0);
    }

private:
    EditHistory &m_history;
    const int m_index;
    const SmileItem m_item;
    const EntryRow m_row;
    bool m_first = true;
};

class BatchAddStep : public QUndoCommand
{
public:
    BatchAddStep(EditHistory &history, int first, int count, int previousIndex)
        : m_history(history)
        , m_first(first)
        , m_previousIndex(previousIndex)
        , m_items(history.m_context.pack.Items.mid(first, count))
    {
        m_rows.reserve(count);
        for (int i = first; i < first + count; ++i)
            m_rows.append(history.m_context.ui.lst_Main->row(i));
    }

    void undo() override { m_history.removeEntries(m_first, int(m_items.size()), m_previousIndex); }
    void redo() override
    {
        if (!std::exchange(m_pushed, false))
            m_history.insertEntries(m_first, m_items, m_rows);
    }

private:
    EditHistory &m_history;
    const int m_first;
    const int m_previousIndex;
    const QList<SmileItem> m_items;
    QList<EntryRow> m_rows;
    bool m_pushed = true;
};

class MoveStep : public QUndoCommand
{
public:
    MoveStep(EditHistory &history, int from, int to)
        : m_history(history)
        , m_from(from)
        , m_to(to)
    { }

    void undo() override { m_history.moveEntry(m_to, m_from); }
    void redo() override
    {
        if (!std::exchange(m_first, false))
            m_history.moveEntry(m_from, m_to);
    }

private:
    EditHistory &m_history;
    const int m_from;
    const int m_to;
    bool m_first = true;
};

EditHistory::EditHistory(const EditorContext &context, EventModel &events, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_events(events)
    , m_stack(new QUndoStack(this))
{
    connect(m_stack, &QUndoStack::cleanChanged, this, &EditHistory::cleanChanged);
}

EditHistory::Quiet::Quiet(EditHistory &history)
    : m_history(history)
{
    ++m_history.m_quiet;
}

EditHistory::Quiet::~Quiet()
{
    --m_history.m_quiet;
}

bool EditHistory::isClean() const
{
    return m_stack->isClean();
}

void EditHistory::setClean()
{
    m_stack->setClean();
}

void EditHistory::restart()
{
    m_stack->clear();
    m_stack->setClean();
    emit restarted();
}

void EditHistory::headerTyped(HeaderField field, const QString &before)
{
    if (isRecording())
        m_stack->push(new HeaderStep(*this, field, before));
}

void EditHistory::fieldTyped(int index, EntryField field, const SmileItem &before)
{
    if (isRecording())
        m_stack->push(new EntryStep(*this, index, before, field));
}

void EditHistory::entryChanged(int index, const SmileItem &before)
{
    if (isRecording())
        m_stack->push(new EntryStep(*this, index, before, std::nullopt));
}

void EditHistory::entryAdded(int index, int previousIndex)
{
    if (isRecording())
        m_stack->push(new AddStep(*this, index, previousIndex));
}

void EditHistory::entryDeleted(int index, const SmileItem &item, const EntryRow &row)
{
    if (isRecording())
        m_stack->push(new DeleteStep(*this, index, item, row));
}

void EditHistory::entriesAdded(int first, int count, int previousIndex)
{
    if (isRecording())
        m_stack->push(new BatchAddStep(*this, first, count, previousIndex));
    emit entriesRearranged();
}

void EditHistory::entryMoved(int from, int to)
{
    if (isRecording())
        m_stack->push(new MoveStep(*this, from, to));
    emit entriesRearranged();
}

void EditHistory::putHeader(HeaderField field, const QString &value)
{
    const Quiet quiet(*this);
    m_context.pack.setHeader(field, value);
    m_events.setBoxText(m_context.ui.headerBoxes()[static_cast<int>(field)], value);
}

void EditHistory::putEntry(int index, const SmileItem &item)
{
    // The whole value, where it came from included: undoing back gives back the line as read.
    m_context.pack.Items[index] = item;
    m_context.ui.lst_Main->refreshRow(index);
    showEntryAt(index);
}

void EditHistory::showEntryAt(int index)
{
    const Quiet quiet(*this);
    m_context.ui.lst_Main->makeCurrent(index);
    m_context.pack.SelIndex = static_cast<qint16>(index);
    m_events.showEntry();
}

void EditHistory::insertEntry(int index, const SmileItem &item, const EntryRow &row)
{
    m_context.pack.insertItem(index, item);
    m_context.ui.lst_Main->insertRow(index, row);
    showEntryAt(index);
}

void EditHistory::removeEntry(int index, int thenCurrent)
{
    SmilePack &pack = m_context.pack;
    --pack.Count;
    pack.DelSmile(index);
    m_context.ui.lst_Main->removeRow(index);
    showEntryAt(thenCurrent);
}

void EditHistory::insertEntries(
    int first, const QList<SmileItem> &items, const QList<EntryRow> &rows)
{
    for (qsizetype k = 0; k < items.size(); ++k)
        m_context.pack.insertItem(first + k, items.at(k));
    m_context.ui.lst_Main->insertRowList(first, rows);
    showEntryAt(first + int(items.size()) - 1);
    emit entriesRearranged();
}

void EditHistory::removeEntries(int first, int count, int thenCurrent)
{
    SmilePack &pack = m_context.pack;
    pack.Count = static_cast<qint16>(pack.Count - count);
    // From the end: each removal then moves nothing behind it.
    for (int i = first + count - 1; i >= first; --i)
        pack.DelSmile(i);
    m_context.ui.lst_Main->removeRowRange(first, count);
    showEntryAt(thenCurrent);
    emit entriesRearranged();
}

void EditHistory::moveEntry(int from, int to)
{
    m_context.pack.moveItem(from, to);
    m_context.ui.lst_Main->moveRow(from, to);
    showEntryAt(to);
    emit entriesRearranged();
}
