// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
const QColor HoverColour(255, 0, 0);
const QColor ReleasedColour(0, 255, 0);
} // namespace

LinkBox::LinkBox(const QString &text, bool &hoverFlag, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_hover(hoverFlag)
{
    // Moves after a release must reach the box without a button held.
    setMouseTracking(true);
    // The keyboard reaches a link by Tab; a click does not take the focus from OK. A screen
    // reader says the text it reaches.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    reset();
}

QSize LinkBox::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(m_text), fontMetrics().height() };
}

void LinkBox::reset()
{
    m_capture = false;
    setUnderline(false);
    unsetCursor();
    drawAtRest();
}

void LinkBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && m_atRest
        && palette().color(QPalette::WindowText) != palette().color(QPalette::Link))
        drawAtRest();
    QWidget::changeEvent(event);
}

void LinkBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            DrawLink(ReleasedColour);
            emit activated();
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LinkBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_text);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void LinkBox::enterEvent(QEnterEvent *)
{
    pointerInside();
}

// Without a button held this is the only word that the pointer has gone.
void LinkBox::leaveEvent(QEvent *)
{
    pointerOutside();
}

void LinkBox::mouseMoveEvent(QMouseEvent *event)
{
    if (isInside(event->position()))
        pointerInside();
    else
        pointerOutside();
}

void LinkBox::mousePressEvent(QMouseEvent *event)
{
    m_capture = true;
    event->accept();
}

// Qt grabs the mouse on a press, so the release arrives here even when the pointer is
// elsewhere by then; such a release is no click on the link.
void LinkBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isInside(event->position())) {
        pointerOutside();
        return;
    }
    m_hover = false;
    m_capture = false;
    DrawLink(ReleasedColour);
    if (event->button() == Qt::LeftButton)
        emit activated();
}

// Both far edges count as inside.
bool LinkBox::isInside(QPointF pos) const
{
    return pos.x() >= 0 && pos.y() >= 0 && pos.x() <= width() && pos.y() <= height();
}

void LinkBox::pointerInside()
{
    if (m_hover)
        return;
    m_capture = true;
    m_hover = true;
    setUnderline(true);
    setCursor(Qt::PointingHandCursor);
    DrawLink(HoverColour);
}

void LinkBox::pointerOutside()
{
    if (!m_capture)
        return;
    m_capture = false;
    m_hover = false;
    setUnderline(false);
    unsetCursor();
    drawAtRest();
}

void LinkBox::setUnderline(bool on)
{
    QFont underlined = font();
    underlined.setUnderline(on);
    setFont(underlined);
}

void LinkBox::drawAtRest()
{
    DrawLink(palette().color(QPalette::Link));
    m_atRest = true;
}

void LinkBox::DrawLink(const QColor &colour)
{
    m_atRest = false;
    QPalette coloured = palette();
    coloured.setColor(QPalette::WindowText, colour);
    setPalette(coloured);
    update();
}
