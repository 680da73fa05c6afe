#include "edithistory.h"

#include "packedits.h"

#include <QUndoCommand>
#include <QUndoStack>

EditHistory::EditHistory(const EditorContext &context, EventModel &events, QObject *parent)
    : QObject(parent)
    , m_stack(new QUndoStack(this))
    , m_edits(new PackEdits(context, events, *this))
{
    connect(m_stack, &QUndoStack::cleanChanged, this, &EditHistory::cleanChanged);
    connect(m_edits, &PackEdits::entriesRearranged, this, &EditHistory::entriesRearranged);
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

void EditHistory::push(QUndoCommand *step)
{
    if (isRecording()) {
        m_stack->push(step);
        return;
    }
    step->redo();
    delete step;
}

const QUndoCommand *EditHistory::openStep() const
{
    // The stack joins no step to one that ends at the saved state.
    const int index = m_stack->index();
    if (!isRecording() || index == 0 || index == m_stack->cleanIndex())
        return nullptr;
    return m_stack->command(index - 1);
}
