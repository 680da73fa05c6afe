// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A text link drawn by hand: in the palette's link colour (blue in Qt's own palette) at rest,
// red and underlined with a hand pointer under the pointer, green after a button release. The
// look is kept as the widget's own state (text colour, underline, cursor) so that every
// repaint shows what the state says. Tab reaches it; Enter or Space opens it as a left click
// does.
class LinkBox : public QWidget
{
    Q_OBJECT

public:
    // hoverFlag is shared by all links of a window: true while one of them shows its hover
    // look and hears where the pointer goes.
    LinkBox(const QString &text, bool &hoverFlag, QWidget *parent);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

    // The look the box has when its window loads; the shared flag is left as it is.
    void reset();

signals:
    // The left button went up over the box, or Enter or Space was pressed on it.
    void activated();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool isInside(QPointF pos) const;
    void pointerInside();
    void pointerOutside();
    void setUnderline(bool on);
    void DrawLink(const QColor &colour);
    void drawAtRest();

    const QString m_text;
    bool &m_hover;
    // Whether the box hears of the pointer outside its area: from taking the hover look or a
    // button press until the pointer is reported outside or a button is released.
    bool m_capture = false;
    // The text shows the palette's link colour, and follows it when the palette changes.
    bool m_atRest = true;
};
