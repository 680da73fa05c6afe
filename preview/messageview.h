// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codematch.h"

#include <QList>
#include <QWidget>

class PictureCache;

// A message as chat shows it: its text, with each code's picture in place of the code,
// wrapped at the view's width.
class MessageView : public QWidget
{
    Q_OBJECT

public:
    // Pictures in a message are shown at most this large.
    static constexpr int MaxPictureSide = 96;

    explicit MessageView(PictureCache *pictures, QWidget *parent = nullptr);

    // items: the entries the parts name, for their pictures; must outlive the view's use.
    void setParts(const QList<SmileItem> *items, QList<MessagePart> parts);
    const QList<MessagePart> &parts() const { return m_parts; }
    // Where part i is drawn; several rectangles for a text that wraps.
    QList<QRect> partRects(int part) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void entryClicked(int entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // One piece of the flow: a picture, or a run of text that does not wrap inside.
    struct Piece
    {
        int part = 0;
        QString text; // empty for a picture
        QRect rect;
    };
    QList<Piece> layOut(int width) const;
    const QList<Piece> &pieces() const;
    QString pathOf(const MessagePart &part) const;
    QSize pictureSize(int part) const;
    void pictureChanged(const QString &path);
    int partAt(QPoint point) const;

    PictureCache *const m_pictures;
    const QList<SmileItem> *m_items = nullptr;
    QList<MessagePart> m_parts;
    mutable QList<Piece> m_pieces; // laid out for m_piecesWidth
    mutable int m_piecesWidth = -1;
};
