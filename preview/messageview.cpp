// SPDX-License-Identifier: GPL-3.0-or-later
#include "messageview.h"

#include "picturecache.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSet>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Text is broken after spaces only, as chat wraps it.
QStringList runsOf(const QString &text)
{
    QStringList runs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            runs.append(text.sliced(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        runs.append(text.sliced(start));
    return runs;
}

} // namespace

MessageView::MessageView(PictureCache *pictures, QWidget *parent)
    : QWidget(parent)
    , m_pictures(pictures)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(m_pictures, &PictureCache::frameChanged, this, &MessageView::pictureChanged);
}

void MessageView::setParts(const QList<SmileItem> *items, QList<MessagePart> parts)
{
    m_items = items;
    m_parts = std::move(parts);
    QSet<QString> shown;
    for (const MessagePart &part : std::as_const(m_parts)) {
        if (part.isCode())
            shown.insert(pathOf(part));
    }
    m_pictures->setOnScreen(this, shown);
    // A message as tall as before leaves the window's layout as it was.
    const int height = heightForWidth(width());
    m_piecesWidth = -1;
    if (heightForWidth(width()) != height)
        updateGeometry();
    update();
}

QString MessageView::pathOf(const MessagePart &part) const
{
    return m_items && part.entry >= 0 && part.entry < m_items->size() ? m_items->at(part.entry).Path
                                                                      : QString();
}

const QList<MessageView::Piece> &MessageView::pieces() const
{
    if (m_piecesWidth != width()) {
        m_pieces = layOut(width());
        m_piecesWidth = width();
    }
    return m_pieces;
}

QSize MessageView::pictureSize(int part) const
{
    const QString path = pathOf(m_parts.at(part));
    if (path.isEmpty())
        return {};
    const QPixmap picture = m_pictures->frame(path);
    if (picture.isNull())
        return {};
    QSize size = picture.deviceIndependentSize().toSize();
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        size.scale(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio);
    return size;
}

QList<MessageView::Piece> MessageView::layOut(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    const int margin = 4;
    const int right = std::max(width - margin, margin + 1);
    QList<Piece> pieces;
    QList<qsizetype> lineStart { 0 };
    int x = margin;
    const auto place = [&](int part, const QString &text, QSize size) {
        if (x > margin && x + size.width() > right) {
            lineStart.append(pieces.size());
            x = margin;
        }
        pieces.append({ part, text, QRect(QPoint(x, 0), size) });
        x += size.width();
    };
    for (int i = 0; i < m_parts.size(); ++i) {
        const MessagePart &part = m_parts.at(i);
        const QSize picture = part.isCode() ? pictureSize(i) : QSize();
        if (picture.isValid()) {
            place(i, QString(), picture);
            continue;
        }
        // A code whose picture is missing is shown as its text, as chat would.
        for (const QString &run : runsOf(part.text))
            place(i, run, QSize(metrics.horizontalAdvance(run), metrics.height()));
    }
    // Each line as high as its tallest piece, pieces on a common base line.
    lineStart.append(pieces.size());
    int y = margin;
    for (qsizetype l = 0; l + 1 < lineStart.size(); ++l) {
        int height = metrics.height();
        for (qsizetype i = lineStart[l]; i < lineStart[l + 1]; ++i)
            height = std::max(height, pieces[i].rect.height());
        for (qsizetype i = lineStart[l]; i < lineStart[l + 1]; ++i)
            pieces[i].rect.moveTop(y + height - pieces[i].rect.height());
        y += height + 2;
    }
    return pieces;
}

int MessageView::heightForWidth(int width) const
{
    // Layouts ask again and again for the width they have.
    const QList<Piece> pieces = width == m_piecesWidth ? m_pieces : layOut(width);
    int bottom = fontMetrics().height();
    for (const Piece &piece : pieces)
        bottom = std::max(bottom, piece.rect.bottom() + 1);
    return bottom + 4;
}

QSize MessageView::sizeHint() const
{
    return QSize(320, heightForWidth(320));
}

QSize MessageView::minimumSizeHint() const
{
    return QSize(80, heightForWidth(width() > 0 ? width() : 320));
}

QList<QRect> MessageView::partRects(int part) const
{
    QList<QRect> rects;
    for (const Piece &piece : pieces()) {
        if (piece.part == part)
            rects.append(piece.rect);
    }
    return rects;
}

void MessageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Piece &piece : pieces()) {
        if (!piece.text.isEmpty()) {
            painter.drawText(
                piece.rect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, piece.text);
            continue;
        }
        painter.drawPixmap(piece.rect, m_pictures->frame(pathOf(m_parts.at(piece.part))));
    }
}

int MessageView::partAt(QPoint point) const
{
    for (const Piece &piece : pieces()) {
        if (piece.rect.contains(point))
            return piece.part;
    }
    return -1;
}

void MessageView::mousePressEvent(QMouseEvent *event)
{
    const int part = partAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && part >= 0 && m_parts.at(part).isCode())
        emit entryClicked(m_parts.at(part).entry);
}

bool MessageView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int part = partAt(help->pos());
        if (part >= 0 && m_parts.at(part).isCode())
            QToolTip::showText(help->globalPos(),
                u"%1 - Smile № %2"_s.arg(m_parts.at(part).text).arg(m_parts.at(part).entry + 1),
                this);
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::Resize)
        updateGeometry();
    return QWidget::event(event);
}

void MessageView::pictureChanged(const QString &path)
{
    for (const Piece &piece : pieces()) {
        if (piece.text.isEmpty() && pathOf(m_parts.at(piece.part)) == path)
            update(piece.rect);
    }
}
