/*
 * Draws a pack as PNG contact sheets in memory: a title above a grid of pictures with their codes.
 * layoutFor fixes one cell size and column count for the whole pack; sheetImages then splits the
 * entries into images and has drawCell paint each at its computed place. Text is measured and
 * painted with the same two fonts, so a change to either font carries through to the layout.
 */
#include "contactsheet.h"

#include "sheetentries.h"
#include "smilepack.h"
#include "windowsize.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Chat's default picker: cells of 25 by 25, 8 columns.
constexpr QSize DefaultCell(25, 25);
constexpr int DefaultColumns = 8;
constexpr int MaxCellSide = 256;
constexpr int Pad = 6;
constexpr int Margin = 8;
// A code of a dozen characters fits under the smallest picture.
constexpr int MinPictureWidth = 84;
// Keeps one image's memory bounded whatever the pack asks for (4 bytes a pixel).
constexpr qint64 MaxPixels = qint64(32) << 20;

// Sizes in pixels, worked out once per pack, so that all images of a sheet share the same cells
// and columns.
struct Layout
{
    QSize picture; // the picture's place in a cell
    QSize cell;
    // sheetImages divides by this, so it must be at least 1.
    int columns = DefaultColumns;
    int titleHeight = 0;
    int lineHeight = 0;
};

// Sized in pixels rather than points, so that the layout does not follow the screen's resolution.
QFont codeFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(12);
    return font;
}

QFont titleFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

Layout layoutFor(const SmilePack &pack, bool withHidden)
{
    Layout layout;
    // The pair is a width and a height here, although its type speaks of columns and rows; when it
    // does not parse, the default cell stands.
    const std::optional<WindowSize> selection = parseNumberPair(pack.SelectionSize, MaxCellSide);
    layout.picture = selection ? QSize(selection->columns, selection->rows) : DefaultCell;
    if (const std::optional<WindowSize> window = findWindowSize(pack.source.get()))
        layout.columns = window->columns;
    layout.lineHeight = QFontMetrics(codeFont()).height();
    // With hidden entries included every cell gets the second line, visible ones too, so that all
    // rows are equally high.
    const int lines = withHidden ? 2 : 1;
    // For a 25 by 25 picture the width is 84 + 12 = 96 and the height 6 + 25 + 4 + 6 = 41 plus the
    // text lines. The 4 is the gap between picture and code.
    layout.cell = QSize(std::max(layout.picture.width(), MinPictureWidth) + 2 * Pad,
        Pad + layout.picture.height() + 4 + lines * layout.lineHeight + Pad);
    layout.titleHeight = QFontMetrics(titleFont()).height() + 2 * Pad;
    return layout;
}

// The first frame, fitted into the cell's picture place; null when it does not read.
QImage pictureFor(const QString &file, QSize place)
{
    if (file.isEmpty())
        return {};
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Pictures are only shrunk: 50 by 20 in a 25 by 25 place becomes 25 by 10, while a smaller one
    // keeps its size.
    if (image.width() > place.width() || image.height() > place.height())
        image = image.scaled(place, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void drawCell(QPainter &painter, const Layout &layout, QPoint origin, const SheetEntry &entry,
    const SheetTexts &texts)
{
    const QRect cell(origin, layout.cell);
    const bool hidden = entry.item->Hidden;
    painter.fillRect(cell, hidden ? QColor(0xe4, 0xe4, 0xe4) : Qt::white);
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    // The outline drawRect paints reaches one pixel past the rectangle's width and height, hence
    // the -1 to stay inside the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));

    const QRect place(origin.x() + (layout.cell.width() - layout.picture.width()) / 2,
        origin.y() + Pad, layout.picture.width(), layout.picture.height());
    const QImage image = pictureFor(entry.pictureFile, layout.picture);
    if (image.isNull()) {
        // A picture that is missing or does not read: a crossed box in its place.
        painter.setPen(QColor(0xc0, 0x30, 0x30));
        painter.drawRect(place.adjusted(0, 0, -1, -1));
        painter.drawLine(place.topLeft(), place.bottomRight());
        painter.drawLine(place.topRight(), place.bottomLeft());
    } else {
        painter.drawImage(place.x() + (place.width() - image.width()) / 2,
            place.y() + (place.height() - image.height()) / 2, image);
    }

    painter.setFont(codeFont());
    const QFontMetrics metrics(painter.font());
    const int textWidth = layout.cell.width() - 2 * Pad;
    // QRect's bottom is the last row inside it, so + 5 leaves the 4 free pixels layoutFor counted.
    QRect line(origin.x() + Pad, place.bottom() + 5, textWidth, layout.lineHeight);
    painter.setPen(Qt::black);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
        metrics.elidedText(entry.item->PasteSmile, Qt::ElideRight, textWidth));
    if (hidden) {
        line.translate(0, layout.lineHeight);
        painter.setPen(QColor(0x70, 0x70, 0x70));
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
            metrics.elidedText(texts.hidden, Qt::ElideRight, textWidth));
    }
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QList<QByteArray> sheetImages(const SmilePack &pack, const SheetOptions &options)
{
    const QList<SheetEntry> entries = sheetEntries(pack, options.withHidden);
    const Layout layout = layoutFor(pack, options.withHidden);
    const QString title = sheetTitle(pack, options.texts.count, entries.size());

    const qint64 cellPixels = qint64(layout.cell.width()) * layout.cell.height();
    // With a 14-pixel text line, cells of 96 by 55 would allow 6355 entries and are capped at
    // 1024; a 256 by 256 picture makes cells of 268 by 286, so 437 go into one image.
    const int perImage = int(std::clamp<qint64>(MaxPixels / cellPixels, 1, SheetEntriesPerImage));
    QList<QByteArray> images;
    // The second condition gives an empty pack one image with just the title; writeSheet takes the
    // first image without asking.
    for (qsizetype first = 0; first < entries.size() || images.isEmpty(); first += perImage) {
        const qsizetype count = std::min<qsizetype>(perImage, entries.size() - first);
        const int columns = layout.columns;
        // Rounds up: 20 entries in 8 columns need (20 + 7) / 8 = 3 rows. An empty pack still gets
        // one blank row.
        const int rows = int(std::max<qsizetype>(1, (count + columns - 1) / columns));
        // At least 320 pixels leave the title some room: 2 columns of 96 would give it only 192.
        const int width = std::max(columns * layout.cell.width(), 320) + 2 * Margin;
        QImage image(width, layout.titleHeight + rows * layout.cell.height() + 2 * Margin,
            QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the background must be filled before
        // anything is drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(titleFont());
        painter.setPen(Qt::black);
        const int titleWidth = width - 2 * Margin;
        painter.drawText(QRect(Margin, Margin, titleWidth, layout.titleHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(painter.font()).elidedText(title, Qt::ElideRight, titleWidth));
        for (qsizetype i = 0; i < count; ++i) {
            // Cells run row by row: i = 10 in 8 columns of 96 pixels is column 2, row 1, with x =
            // 8 + 192 = 200.
            const QPoint origin(Margin + int(i % columns) * layout.cell.width(),
                Margin + layout.titleHeight + int(i / columns) * layout.cell.height());
            drawCell(painter, layout, origin, entries.at(first + i), options.texts);
        }
        // Painting has to be finished before the image is encoded.
        painter.end();
        images.append(pngOf(image));
        if (count <= 0)
            break;
    }
    return images;
}
