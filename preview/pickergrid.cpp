// SPDX-License-Identifier: GPL-3.0-or-later
#include "pickergrid.h"

#include "pickeraccessible.h"
#include "picturecache.h"
#include "smileitem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Pictures larger than the cell are shown smaller, keeping their shape; smaller ones as
// they are, centred.
QRect fitted(QSize picture, const QRect &cell)
{
    QSize size = picture;
    if (size.width() > cell.width() || size.height() > cell.height())
        size.scale(cell.size(), Qt::KeepAspectRatio);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(cell.center());
    return placed;
}

} // namespace

PickerGrid::PickerGrid(PictureCache *pictures, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_pictures(pictures)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    connect(m_pictures, &PictureCache::frameChanged, this, &PickerGrid::pictureChanged);
    installPickerAccessibility();
    layOut();
}

void PickerGrid::setEntries(const QList<SmileItem> *items, QList<int> entries)
{
    m_items = items;
    m_entries = std::move(entries);
    m_hover = m_pressed = -1;
    layOut();
    viewport()->update();
}

void PickerGrid::setShape(QSize cell, int columns, int rows)
{
    if (cell == m_cell && columns == m_columns && rows == m_rows)
        return;
    m_cell = cell;
    m_columns = std::max(1, columns);
    m_rows = std::max(1, rows);
    layOut();
    viewport()->update();
}

void PickerGrid::setCurrentEntry(int entry)
{
    if (entry == m_current)
        return;
    updateEntry(m_current);
    m_current = entry;
    const int cell = cellOfEntry(entry);
    if (cell < 0)
        return;
    updateCell(cell);
    // The current entry in view, as a list keeps its current row in view.
    const int row = cell / m_columns;
    const int top = verticalScrollBar()->value() / m_cell.height();
    if (row < top)
        verticalScrollBar()->setValue(row * m_cell.height());
    else if (row >= top + m_rows)
        verticalScrollBar()->setValue((row - m_rows + 1) * m_cell.height());
}

void PickerGrid::updateEntry(int entry)
{
    updateCell(cellOfEntry(entry));
}

void PickerGrid::entryEdited(int entry)
{
    const int cell = cellOfEntry(entry);
    const qsizetype drawn = cell - m_drawnFirst;
    if (cell >= 0 && m_items && entry < m_items->size() && drawn >= 0 && drawn < m_drawn.size()
        && m_drawn.at(drawn).path == m_items->at(entry).Path
        && m_drawn.at(drawn).pasteSmile == m_items->at(entry).PasteSmile)
        return;
    updateCell(cell);
}

int PickerGrid::totalRows() const
{
    return int((m_entries.size() + m_columns - 1) / m_columns);
}

void PickerGrid::layOut()
{
    const bool scrolls = totalRows() > m_rows;
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, totalRows() - m_rows) * m_cell.height());
    bar->setSingleStep(m_cell.height());
    bar->setPageStep(m_rows * m_cell.height());
    const int frame = 2 * frameWidth();
    setFixedSize(m_columns * m_cell.width() + frame + (scrolls ? bar->sizeHint().width() : 0),
        m_rows * m_cell.height() + frame);
}

int PickerGrid::cellAt(QPoint point) const
{
    if (point.x() < 0 || point.y() < 0 || point.x() >= m_columns * m_cell.width())
        return -1;
    const int row = (point.y() + verticalScrollBar()->value()) / m_cell.height();
    const qsizetype cell = qsizetype(row) * m_columns + point.x() / m_cell.width();
    return cell < m_entries.size() ? int(cell) : -1;
}

QRect PickerGrid::cellRect(int cell) const
{
    const int row = cell / m_columns;
    const int column = cell % m_columns;
    return QRect(
        QPoint(column * m_cell.width(), row * m_cell.height() - verticalScrollBar()->value()),
        m_cell);
}

int PickerGrid::cellOfEntry(int entry) const
{
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), entry);
    return it != m_entries.cend() && *it == entry ? int(it - m_entries.cbegin()) : -1;
}

QString PickerGrid::cellCodes(int cell) const
{
    if (!m_items || cell < 0 || cell >= m_entries.size() || m_entries.at(cell) >= m_items->size())
        return {};
    const QString codes = m_items->at(m_entries.at(cell)).Smiles.simplified();
    return codes.isEmpty() ? m_noCodes : codes;
}

void PickerGrid::updateCell(int cell)
{
    if (cell >= 0)
        viewport()->update(cellRect(cell));
}

QList<int> PickerGrid::cellsInView() const
{
    QList<int> cells;
    const int first = verticalScrollBar()->value() / m_cell.height();
    const int last = (verticalScrollBar()->value() + viewport()->height() - 1) / m_cell.height();
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const qsizetype cell = qsizetype(row) * m_columns + column;
            if (cell >= m_entries.size())
                return cells;
            cells.append(int(cell));
        }
    }
    return cells;
}

void PickerGrid::tellOnScreen()
{
    QSet<QString> paths;
    if (m_items && isVisible()) {
        for (int cell : cellsInView()) {
            if (m_entries.at(cell) < m_items->size())
                paths.insert(m_items->at(m_entries.at(cell)).Path);
        }
    }
    m_pictures->setOnScreen(this, paths);
}

void PickerGrid::pictureChanged(const QString &path)
{
    if (!m_items)
        return;
    for (int cell : cellsInView()) {
        const int entry = m_entries.at(cell);
        if (entry < m_items->size() && m_items->at(entry).Path == path)
            updateCell(cell);
    }
}

void PickerGrid::paintEvent(QPaintEvent *event)
{
    if (!m_items)
        return;
    QPainter painter(viewport());
    const QPalette &colours = palette();
    const QList<int> cells = cellsInView();
    m_drawnFirst = cells.isEmpty() ? 0 : cells.first();
    m_drawn.clear();
    for (int cell : cells) {
        const int entry = m_entries.at(cell);
        m_drawn.append(entry < m_items->size()
                ? Drawn { m_items->at(entry).Path, m_items->at(entry).PasteSmile }
                : Drawn {});
        const QRect rect = cellRect(cell);
        if (!rect.intersects(event->rect()) || entry >= m_items->size())
            continue;
        if (entry == m_current)
            painter.fillRect(rect, colours.color(QPalette::Highlight).lighter(170));
        else if (cell == m_hover)
            painter.fillRect(rect, colours.color(QPalette::AlternateBase));
        const SmileItem &item = m_items->at(entry);
        const QPixmap picture = m_pictures->frame(item.Path);
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        if (!picture.isNull()) {
            painter.drawPixmap(fitted(picture.deviceIndependentSize().toSize(), inner), picture);
        } else {
            // No picture to show: the code stands in, as a hint of which entry it is.
            painter.setPen(colours.color(QPalette::PlaceholderText));
            painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                painter.fontMetrics().elidedText(item.PasteSmile, Qt::ElideRight, inner.width()));
        }
        painter.setPen(colours.color(QPalette::Midlight));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    tellOnScreen();
}

void PickerGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : -1;
}

void PickerGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0
        && cellAt(event->position().toPoint()) == pressed)
        emit entryClicked(m_entries.at(pressed));
}

void PickerGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = cellAt(event->position().toPoint());
    if (hover == m_hover)
        return;
    updateCell(m_hover);
    m_hover = hover;
    updateCell(m_hover);
}

void PickerGrid::leaveEvent(QEvent *event)
{
    updateCell(std::exchange(m_hover, -1));
    QAbstractScrollArea::leaveEvent(event);
}

bool PickerGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_items) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int cell = cellAt(help->pos());
        if (cell < 0) {
            QToolTip::hideText();
        } else {
            const QString codes = m_items->at(m_entries.at(cell)).Smiles.simplified();
            QToolTip::showText(
                help->globalPos(), codes.isEmpty() ? m_noCodes : codes, viewport(), cellRect(cell));
        }
        return true;
    }
    if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
        tellOnScreen();
    return QAbstractScrollArea::viewportEvent(event);
}

void PickerGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}
