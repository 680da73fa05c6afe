// SPDX-License-Identifier: GPL-3.0-or-later
#include "contactsheet.h"

#include "sheetentries.h"
#include "sheetpicture.h"
#include "smilepack.h"
#include "windowsize.h"

#include <QFontMetrics>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <png.h>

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
// Keeps one image's memory bounded whatever the pack asks for (4 bytes a pixel), and that of
// the images drawn at once.
constexpr qint64 MaxPixels = qint64(32) << 20;
constexpr qint64 MaxPixelsDrawing = qint64(16) << 20;
constexpr int MaxThreads = 4;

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

void drawCell(QPainter &painter, const Layout &layout, QPoint origin, const SheetEntry &entry,
    const QImage &image, const SheetTexts &texts)
{
    const QRect cell(origin, layout.cell);
    const bool hidden = entry.item->Hidden;
    painter.fillRect(cell, hidden ? QColor(0xe4, 0xe4, 0xe4) : Qt::white);
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    painter.drawRect(cell.adjusted(0, 0, -1, -1));

    const QRect place(origin.x() + (layout.cell.width() - layout.picture.width()) / 2,
        origin.y() + Pad, layout.picture.width(), layout.picture.height());
    if (image.isNull()) {
        // A picture that is missing, left out or does not read: a crossed box in its place.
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

// libpng's own errors end in a jump back here; nothing of them is printed.
void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) { }

void pngAppend(png_structp png, png_bytep data, size_t size)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(size));
}

void pngFlush(png_structp) { }

// Qt's writer tries every filter on every row: five times the time of one filter at a fast
// level, for a file an eighth smaller. image is RGB32; empty when libpng gives up (memory).
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(image.sizeInBytes() / 16));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, pngAppend, pngFlush);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // RGB32's rows as they are, its fourth byte dropped: no copy of the image to convert.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// One image of entries first to first + count, drawn and encoded.
QByteArray drawImage(const Layout &layout, const QString &title, const QList<SheetEntry> &entries,
    qsizetype first, qsizetype count, const QHash<QString, QImage> &pictures,
    const SheetTexts &texts)
{
    const int columns = layout.columns;
    const int rows = int(std::max<qsizetype>(1, (count + columns - 1) / columns));
    const int width = std::max(columns * layout.cell.width(), 320) + 2 * Margin;
    QImage image(
        width, layout.titleHeight + rows * layout.cell.height() + 2 * Margin, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(titleFont());
    painter.setPen(Qt::black);
    const int titleWidth = width - 2 * Margin;
    painter.drawText(QRect(Margin, Margin, titleWidth, layout.titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(painter.font()).elidedText(title, Qt::ElideRight, titleWidth));
    for (qsizetype i = 0; i < count; ++i) {
        const QPoint origin(Margin + int(i % columns) * layout.cell.width(),
            Margin + layout.titleHeight + int(i / columns) * layout.cell.height());
        const SheetEntry &entry = entries.at(first + i);
        drawCell(painter, layout, origin, entry, pictures.value(entry.pictureFile), texts);
    }
    painter.end();
    return pngOf(image);
}

} // namespace

QList<QByteArray> sheetImages(
    const SmilePack &pack, const SheetOptions &options, QList<SheetProblem> *problems)
{
    const QList<SheetEntry> entries = sheetEntries(pack, options.withHidden);
    const Layout layout = layoutFor(pack, options.withHidden);
    const QString title = sheetTitle(pack, options.texts.count, entries.size());
    const auto cancelled = [&options] {
        return options.cancel && options.cancel->load();
    };

    QList<SheetProblem> found = faultsOf(entries);
    // Threads of their own, and few: each keeps the memory of the largest image it drew (the
    // allocator's arena), and each draws text with fonts of its own. On the shared pool's
    // fifteen threads a sheet of the largest pack peaked at 620 MiB.
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, MaxThreads));
    SheetPictures pictures(layout.picture, options.cancel, &pool);
    const qint64 cellPixels = qint64(layout.cell.width()) * layout.cell.height();
    const qsizetype perImage
        = qsizetype(std::clamp<qint64>(MaxPixels / cellPixels, 1, SheetEntriesPerImage));
    const qsizetype imageCount = std::max<qsizetype>(1, (entries.size() + perImage - 1) / perImage);

    // The pictures of one image are made ready while the images before it are drawn and
    // encoded on other threads, no more of them at once than MaxPixelsDrawing holds.
    struct Drawing
    {
        QFuture<QByteArray> png;
        qint64 pixels = 0;
    };
    QList<Drawing> drawing;
    qsizetype waited = 0;
    qint64 pixelsDrawing = 0;
    std::atomic<qsizetype> done = 0;
    const auto waitForOldest = [&] {
        drawing[waited].png.waitForFinished();
        pixelsDrawing -= drawing[waited].pixels;
        ++waited;
    };
    for (qsizetype n = 0; n < imageCount && !cancelled(); ++n) {
        const qsizetype first = n * perImage;
        const qsizetype count = std::min(perImage, entries.size() - first);
        QHash<QString, QImage> ready = pictures.prepare(entries, first, count, found);
        const qint64 pixels = cellPixels * count;
        while (waited < drawing.size() && pixelsDrawing + pixels > MaxPixelsDrawing)
            waitForOldest();
        pixelsDrawing += pixels;
        drawing.append({ QtConcurrent::run(&pool,
                             [&, first, count, ready = std::move(ready)] {
                                 if (cancelled())
                                     return QByteArray();
                                 QByteArray png = drawImage(
                                     layout, title, entries, first, count, ready, options.texts);
                                 const qsizetype now = done += count;
                                 if (options.progress)
                                     options.progress(now, entries.size());
                                 return png;
                             }),
            pixels });
    }
    while (waited < drawing.size())
        waitForOldest();
    if (cancelled())
        return {};
    QList<QByteArray> images;
    images.reserve(drawing.size());
    for (const Drawing &image : std::as_const(drawing))
        images.append(image.png.result());
    if (problems)
        *problems = inPackOrder(std::move(found));
    return images;
}
