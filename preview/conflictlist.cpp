// SPDX-License-Identifier: GPL-3.0-or-later
#include "conflictlist.h"

#include "codeindex.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int TextMargin = 4;

// A scroll bar that is not drawn again when its range changes but it looks the same: a long
// list that gains or loses a row out of view shows no change, and drawing a styled scroll
// bar costs more than the rest of an edit.
class SteadyScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderRangeChange && m_drawn && look() == *m_drawn)
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent *event) override
    {
        m_drawn = look();
        QScrollBar::paintEvent(event);
    }

private:
    struct Look
    {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const Look &, const Look &) = default;
    };

    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return { style()->subControlRect(
                     QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum() };
    }

    std::optional<Look> m_drawn;
};

} // namespace

QString conflictText(const UiTexts &texts, const CodeConflict &conflict, const QString &code)
{
    const QString entry = QString::number(conflict.entry + 1);
    switch (conflict.kind) {
    case CodeConflict::Kind::Shared:
        return texts.text(UiText::ConflictShared)
            .arg(entry, code, QString::number(conflict.earlierEntry + 1));
    case CodeConflict::Kind::Repeated:
        return texts.text(UiText::ConflictRepeated).arg(entry, code);
    case CodeConflict::Kind::NoCode:
        return texts.text(UiText::ConflictNoCode).arg(entry);
    case CodeConflict::Kind::PasteNotACode:
        break;
    }
    return texts.text(UiText::ConflictPaste).arg(entry, code);
}

ConflictList::ConflictList(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    updateScrollBar();
}

void ConflictList::setIndex(const CodeIndex *index)
{
    m_index = index;
    m_current = -1;
    m_drawn.clear();
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
}

void ConflictList::conflictsChanged()
{
    if (m_current >= rowCount())
        m_current = rowCount() - 1;
    updateScrollBar();
    // An edit far down the list leaves the rows in view as they were.
    const auto [first, last] = rowsInView();
    for (int row = first; row <= last; ++row) {
        const qsizetype at = row - m_drawnFirst;
        const Drawn now = drawn(row);
        if (at < 0 || at >= m_drawn.size() || m_drawn.at(at).conflict != now.conflict
            || m_drawn.at(at).code != now.code)
            viewport()->update(rowRect(row));
    }
    // Rows that are gone leave blank space.
    for (int row = std::max(last + 1, m_drawnFirst); row < m_drawnFirst + m_drawn.size(); ++row)
        viewport()->update(rowRect(row));
}

QPair<int, int> ConflictList::rowsInView() const
{
    const int top = verticalScrollBar()->value();
    return { top / rowHeight(),
        std::min(rowCount() - 1, (top + viewport()->height() - 1) / rowHeight()) };
}

int ConflictList::rowCount() const
{
    // Rows are placed in pixels of an int: a list longer than that ends where they do.
    return m_index ? int(std::min<qsizetype>(m_index->conflictCount(), INT_MAX / 64)) : 0;
}

ConflictList::Drawn ConflictList::drawn(int row) const
{
    if (!m_index || row < 0 || row >= rowCount())
        return {};
    const CodeConflict conflict = m_index->conflictAt(row);
    return { conflict, m_index->code(conflict).toString() };
}

QString ConflictList::text(int row) const
{
    const Drawn shown = drawn(row);
    return m_index && row >= 0 && row < rowCount()
        ? conflictText(m_texts, shown.conflict, shown.code)
        : QString();
}

int ConflictList::rowHeight() const
{
    return fontMetrics().height() + 2;
}

QRect ConflictList::rowRect(int row) const
{
    return QRect(
        0, row * rowHeight() - verticalScrollBar()->value(), viewport()->width(), rowHeight());
}

int ConflictList::rowAt(QPoint point) const
{
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return -1;
    const int row = (point.y() + verticalScrollBar()->value()) / rowHeight();
    return row < rowCount() ? row : -1;
}

void ConflictList::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    const qint64 content = qint64(rowCount()) * rowHeight();
    bar->setRange(0, int(std::clamp<qint64>(content - page, 0, INT_MAX)));
    bar->setSingleStep(rowHeight());
    bar->setPageStep(std::max(page, rowHeight()));
}

void ConflictList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette &colours = palette();
    const auto [first, last] = rowsInView();
    m_drawnFirst = first;
    m_drawn.clear();
    for (int row = first; row <= last; ++row) {
        m_drawn.append(drawn(row));
        const QRect rect = rowRect(row);
        if (!rect.intersects(event->rect()))
            continue;
        if (row == m_current) {
            painter.fillRect(
                rect, colours.color(hasFocus() ? QPalette::Highlight : QPalette::AlternateBase));
            painter.setPen(colours.color(hasFocus() ? QPalette::HighlightedText : QPalette::Text));
        } else {
            painter.setPen(colours.color(QPalette::Text));
        }
        const QRect inner = rect.adjusted(TextMargin, 0, -TextMargin, 0);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(
                conflictText(m_texts, m_drawn.last().conflict, m_drawn.last().code), Qt::ElideRight,
                inner.width()));
    }
}

void ConflictList::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    viewport()->update(rowRect(m_current));
    m_current = row;
    viewport()->update(rowRect(m_current));
    // The current row in view, as a list keeps it.
    QScrollBar *bar = verticalScrollBar();
    const int top = row * rowHeight();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + rowHeight() > bar->value() + viewport()->height())
        bar->setValue(top + rowHeight() - viewport()->height());
}

void ConflictList::choose(int row)
{
    if (!m_index || row < 0 || row >= rowCount())
        return;
    setCurrentRow(row);
    emit entryClicked(m_index->conflictAt(row).entry);
}

void ConflictList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        choose(rowAt(event->position().toPoint()));
}

void ConflictList::keyPressEvent(QKeyEvent *event)
{
    const int page = std::max(1, viewport()->height() / rowHeight());
    const int current = std::max(m_current, 0);
    switch (event->key()) {
    case Qt::Key_Up:
        setCurrentRow(m_current < 0 ? 0 : m_current - 1);
        break;
    case Qt::Key_Down:
        setCurrentRow(m_current < 0 ? 0 : m_current + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentRow(std::max(0, current - page));
        break;
    case Qt::Key_PageDown:
        setCurrentRow(std::min(rowCount() - 1, current + page));
        break;
    case Qt::Key_Home:
        setCurrentRow(0);
        break;
    case Qt::Key_End:
        setCurrentRow(rowCount() - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(m_current);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ConflictList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

bool ConflictList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A line cut at the list's edge is read whole in its tooltip.
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos());
        if (row >= 0)
            QToolTip::showText(help->globalPos(), text(row), viewport(), rowRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ConflictList::scrollContentsBy(int, int)
{
    viewport()->update();
}
