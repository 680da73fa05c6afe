// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the icon (for the window and the desktop, 16 to 256 pixels, and the scalable SVG) and
// the About logo.
// Run offscreen from the build: QT_QPA_PLATFORM=offscreen grinwright_drawassets <assets folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Every figure is drawn in a 100 x 100 box; the least pen width keeps outlines visible at 28 px.
QPen outline(const QColor &colour, qreal width, qreal scale)
{
    QPen pen(colour, qMax(width, 0.9 / scale));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void drawFace(QPainter &p, qreal scale)
{
    const QPointF centre(50, 59);
    const qreal radius = 36.5;

    QRadialGradient skin(QPointF(41, 46), 52, QPointF(38, 40));
    skin.setColorAt(0.0, QColor(0xff, 0xfb, 0xc8));
    skin.setColorAt(0.35, QColor(0xff, 0xe4, 0x3a));
    skin.setColorAt(0.8, QColor(0xfb, 0xc0, 0x10));
    skin.setColorAt(1.0, QColor(0xe8, 0x98, 0x00));
    p.setPen(outline(QColor(0xa0, 0x64, 0x00), 2.6, scale));
    p.setBrush(skin);
    p.drawEllipse(centre, radius, radius);

    // Cheeks
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 110, 60, 70));
    p.drawEllipse(QPointF(26, 70), 6.5, 4.5);
    p.drawEllipse(QPointF(74, 70), 6.5, 4.5);

    // Eyes with a glint
    p.setBrush(QColor(0x3a, 0x22, 0x00));
    p.drawEllipse(QPointF(38.5, 53), 4.8, 7.2);
    p.drawEllipse(QPointF(61.5, 53), 4.8, 7.2);
    if (scale > 0.4) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(37, 50), 1.7, 2.2);
        p.drawEllipse(QPointF(60, 50), 1.7, 2.2);
    }

    // The grin: an open mouth with teeth and a tongue
    QPainterPath mouth;
    mouth.moveTo(26, 66);
    mouth.quadTo(50, 73, 74, 66);
    mouth.cubicTo(70, 91, 30, 91, 26, 66);
    p.setPen(outline(QColor(0x5a, 0x24, 0x00), 2.2, scale));
    p.setBrush(QColor(0x6e, 0x1c, 0x08));
    p.drawPath(mouth);

    // Cut to the mouth's shape as paths, not by clipping, so the SVG shows the same
    p.setPen(Qt::NoPen);
    QPainterPath tongue;
    tongue.addEllipse(QPointF(50, 88), 15, 8);
    p.setBrush(QColor(0xf0, 0x5a, 0x5a));
    p.drawPath(mouth.intersected(tongue));
    if (scale > 0.4) {
        QPainterPath teeth;
        teeth.moveTo(20, 60);
        teeth.lineTo(80, 60);
        teeth.lineTo(80, 70);
        teeth.quadTo(50, 78, 20, 70);
        teeth.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(mouth.intersected(teeth));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(0x5a, 0x24, 0x00), 2.2, scale));
    p.drawPath(mouth);
}

void drawCrown(QPainter &p, qreal scale)
{
    p.save();
    // Worn at a jaunty angle
    p.translate(50, 30);
    p.rotate(-7);
    p.translate(-50, -30);

    QPainterPath crown;
    crown.moveTo(28, 35);
    crown.lineTo(24, 9);
    crown.lineTo(38, 21);
    crown.lineTo(50, 3);
    crown.lineTo(62, 21);
    crown.lineTo(76, 9);
    crown.lineTo(72, 35);
    crown.quadTo(50, 40, 28, 35);
    crown.closeSubpath();

    QLinearGradient gold(0, 3, 0, 40);
    gold.setColorAt(0.0, QColor(0xff, 0xf4, 0xa8));
    gold.setColorAt(0.45, QColor(0xff, 0xc8, 0x2a));
    gold.setColorAt(1.0, QColor(0xd0, 0x8a, 0x00));
    const QPen edge = outline(QColor(0x7a, 0x4a, 0x00), 2.2, scale);
    p.setPen(edge);
    p.setBrush(gold);
    p.drawPath(crown);

    // The band along the brim
    QPainterPath band;
    band.moveTo(27.2, 29);
    band.quadTo(50, 34, 72.8, 29);
    p.setPen(outline(QColor(0x9a, 0x5e, 0x00), 1.6, scale));
    p.drawPath(band);

    // Balls on the tips
    QRadialGradient ball(QPointF(-0.8, -0.8), 3.6);
    ball.setColorAt(0, QColor(0xff, 0xfb, 0xe0));
    ball.setColorAt(1, QColor(0xf2, 0xb0, 0x00));
    p.setPen(outline(QColor(0x7a, 0x4a, 0x00), 1.4, scale));
    for (const QPointF &tip : { QPointF(24, 9), QPointF(50, 3), QPointF(76, 9) }) {
        p.save();
        p.translate(tip);
        p.setBrush(ball);
        p.drawEllipse(QPointF(0, 0), 3.4, 3.4);
        p.restore();
    }

    // Gems on the band
    p.setPen(outline(QColor(0x60, 0x10, 0x10), 1.0, scale));
    p.setBrush(QColor(0xe0, 0x20, 0x30));
    p.drawEllipse(QPointF(50, 32.4), 3.6, 3.0);
    p.setPen(outline(QColor(0x10, 0x30, 0x60), 1.0, scale));
    p.setBrush(QColor(0x30, 0x80, 0xe8));
    p.drawEllipse(QPointF(37, 31.2), 2.4, 2.1);
    p.drawEllipse(QPointF(63, 31.2), 2.4, 2.1);
    p.restore();
}

// A crowned smiley filling a size x size square at origin.
void drawSmiley(QPainter &p, const QPointF &origin, qreal size)
{
    const qreal scale = size / 100.0;
    p.save();
    p.translate(origin);
    p.scale(scale, scale);
    // The crown's tips and the chin's outline both stay inside the square
    p.translate(50, 50);
    p.scale(0.97, 0.97);
    p.translate(-50, -47.6);
    drawFace(p, scale);
    drawCrown(p, scale);
    p.restore();
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage icon(int size)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSmiley(p, QPointF(0, 0), size);
    return image;
}

QImage logo()
{
    QImage image = transparentImage(180, 88);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSmiley(p, QPointF(0, 2), 84);

    QFont font(u"DejaVu Sans"_s);
    font.setStretch(QFont::Condensed);
    font.setBold(true);
    font.setPixelSize(40);
    QPainterPath word;
    word.addText(0, 0, font, u"Grinwright"_s);

    // Fit the word into the space right of the face, on the face's middle line
    const QRectF space(86, 30, 92, 30);
    const QRectF box = word.boundingRect();
    const qreal k = qMin(space.width() / box.width(), space.height() / box.height());
    QTransform fit;
    fit.translate(space.left(), space.center().y());
    fit.scale(k, k);
    fit.translate(-box.left(), -box.center().y());
    word = fit.map(word);

    QLinearGradient ink(0, space.top(), 0, space.bottom());
    ink.setColorAt(0, QColor(0xe8, 0x7a, 0x00));
    ink.setColorAt(1, QColor(0xa8, 0x3c, 0x00));
    p.setPen(QPen(QColor(0x5a, 0x22, 0x00), 0.8));
    p.setBrush(ink);
    p.drawPath(word);

    // A grin under the word
    QPainterPath grin;
    const QRectF drawn = word.boundingRect();
    grin.moveTo(drawn.left() + 6, drawn.bottom() + 5);
    grin.quadTo(drawn.center().x(), drawn.bottom() + 15, drawn.right() - 6, drawn.bottom() + 5);
    p.setPen(QPen(QColor(0xf0, 0xa8, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grin);
    return image;
}

bool writeSvg(const QString &path)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(u"Grinwright"_s);
    svg.setDescription(u"A yellow smiley face wearing a gold crown"_s);
    QPainter p;
    if (!p.begin(&svg))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    drawSmiley(p, QPointF(0, 0), 64);
    if (!p.end())
        return false;

    // The generator gives the size in millimetres; desktops want plain pixels
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression(u"<svg width=\"[^\"]*\" height=\"[^\"]*\""_s),
        u"<svg width=\"64\" height=\"64\""_s);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawassets <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // 28 and 64 for the window; the others are the sizes the desktop's icon theme asks for.
    bool ok
        = logo().save(out.filePath(u"logo.png"_s)) && writeSvg(out.filePath(u"grinwright.svg"_s));
    for (int size : { 16, 22, 24, 28, 32, 48, 64, 128, 256 })
        ok = ok && icon(size).save(out.filePath(u"icon-%1.png"_s.arg(size)));
    if (!ok)
        std::fprintf(stderr, "drawassets: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
