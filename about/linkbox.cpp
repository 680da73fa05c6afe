#include "linkbox.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor NormalColour(0, 0, 255);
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
    DrawLink(NormalColour);
}

void LinkBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_text);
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
    emit released(event->button());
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
    DrawLink(NormalColour);
}

void LinkBox::setUnderline(bool on)
{
    QFont underlined = font();
    underlined.setUnderline(on);
    setFont(underlined);
}

void LinkBox::DrawLink(const QColor &colour)
{
    QPalette coloured = palette();
    coloured.setColor(QPalette::WindowText, colour);
    setPalette(coloured);
    update();
}
