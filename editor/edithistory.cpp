// SPDX-License-Identifier: GPL-3.0-or-later
#include "edithistory.h"

#include "packedits.h"

#include <QUndoCommand>
#include <QUndoStack>

EditHistory::EditHistory(SmilePack &pack, QObject *parent)
    : QObject(parent)
    , m_stack(new QUndoStack(this))
    , m_edits(new PackEdits(pack, this))
{
    connect(m_stack, &QUndoStack::cleanChanged, this, &EditHistory::cleanChanged);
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
    m_stack->push(step);
}

const QUndoCommand *EditHistory::openStep() const
{
    // The stack joins no step to one that ends at the saved state.
    const int index = m_stack->index();
    if (index == 0 || index == m_stack->cleanIndex())
        return nullptr;
    return m_stack->command(index - 1);
}
