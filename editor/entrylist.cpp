// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrylist.h"

#include "entryrowmodel.h"
#include "packdrop.h"

#include <QDropEvent>
#include <QScopedValueRollback>

EntryList::EntryList(QWidget *parent)
    : QListView(parent)
    , m_model(new EntryRowModel(this))
{
    setModel(m_model);
    // Every row has the same height: the view then lays out 32,767 rows without measuring each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (!m_silent && current.isValid())
                emit rowChosen(current.row());
        });
    // Qt clears the selection on a click below the rows, or on Ctrl with a click or Space on
    // the selected row, and leaves the row current: the entry the boxes show would stand
    // unmarked.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndex current = currentIndex();
        if (current.isValid() && !selectionModel()->isSelected(current))
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    });
}

int EntryList::rowCount() const
{
    return m_model->rowCount();
}

QString EntryList::rowText(int row) const
{
    return m_model->label(row);
}

EntryRow EntryList::row(int row) const
{
    return m_model->row(row);
}

int EntryList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EntryList::setRows(const QList<EntryRow> &rows)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->setRows(rows);
}

void EntryList::appendRow(const EntryRow &row)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->appendRow(row);
}

void EntryList::insertRowList(int at, const QList<EntryRow> &rows)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->insertRowList(at, rows);
}

void EntryList::removeRowRange(int at, int count)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->removeRowRange(at, count);
}

void EntryList::moveRow(int from, int to)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->moveRowTo(from, to);
}

int EntryList::dropTarget(const QPoint &pos, int from) const
{
    const QModelIndex at = indexAt(pos);
    int before = rowCount();
    if (at.isValid())
        before = pos.y() < visualRect(at).center().y() ? at.row() : at.row() + 1;
    return before > from ? before - 1 : before;
}

bool EntryList::acceptDrag(QDropEvent *event)
{
    if (m_model->draggedRow(event->mimeData()) >= 0) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return true;
    }
    if (!droppedPictureFiles(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }
    // A pack file, say: the window takes it.
    event->ignore();
    return false;
}

void EntryList::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptDrag(event) && m_model->draggedRow(event->mimeData()) >= 0)
        setState(DraggingState);
}

void EntryList::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_model->draggedRow(event->mimeData()) >= 0) {
        // The view draws the line between rows where the row would go.
        QListView::dragMoveEvent(event);
    }
    acceptDrag(event);
}

void EntryList::dropEvent(QDropEvent *event)
{
    const int from = m_model->draggedRow(event->mimeData());
    const QStringList pictures = from < 0 ? droppedPictureFiles(event->mimeData()) : QStringList();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (from >= 0) {
        // Taken here, not by the view, which would move the row and leave the entry behind.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        const int to = dropTarget(event->position().toPoint(), from);
        if (to != from)
            emit rowDragged(from, to);
    } else if (!pictures.isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit picturesDropped(pictures);
    } else {
        event->ignore();
    }
}

void EntryList::clearRows()
{
    QScopedValueRollback silent(m_silent, true);
    m_model->setRows({});
}

void EntryList::setHiddenLookup(std::function<bool(int)> isHidden)
{
    m_model->setHiddenLookup(std::move(isHidden));
    updateHiddenLook();
}

void EntryList::updateHiddenLook()
{
    QFont italic = font();
    italic.setItalic(true);
    m_model->setHiddenLook(
        mutedTextColor(palette().color(QPalette::Text), palette().color(QPalette::Base)), italic);
    // A warm tint of the base, light enough that the text reads on it as on the base.
    const QColor base = palette().color(QPalette::Base).toRgb();
    const auto towards = [](int from, int to) {
        return from + (to - from) * 3 / 10;
    };
    m_model->setMarkColor(
        QColor(towards(base.red(), 230), towards(base.green(), 60), towards(base.blue(), 40)));
    m_model->refreshMarks();
}

void EntryList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        updateHiddenLook();
    QListView::changeEvent(event);
}

void EntryList::refreshRow(int row)
{
    m_model->refreshRow(row);
}

void EntryList::setMarkLookup(std::function<QString(int)> refusals)
{
    m_model->setMarkLookup(std::move(refusals));
}

void EntryList::refreshMarks()
{
    m_model->refreshMarks();
}

void EntryList::makeCurrent(int row)
{
    QScopedValueRollback silent(m_silent, true);
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
