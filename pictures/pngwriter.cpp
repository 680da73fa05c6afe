// SPDX-License-Identifier: GPL-3.0-or-later
// PNG through libpng at zlib's highest level, as a palette where the colours allow it. An
// animation's frames (after the first, each only the area that changed) are encoded by libpng
// too, and their data moved into the animation's chunks, since libpng writes no animation.
#include "apngchunks.h"
#include "codecs.h"
#include "framedifference.h"
#include "quantise.h"

#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <numeric>
#include <png.h>

using namespace Qt::StringLiterals;

namespace {

void pngFailed(png_structp png, png_const_charp message)
{
    *static_cast<QString *>(png_get_error_ptr(png)) = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) { }

void pngAppend(png_structp png, png_bytep data, size_t size)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(size));
}

void pngFlush(png_structp) { }

bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// The palette ordered with its transparent colours first, so that tRNS stays short.
Palettised transparentFirst(Palettised in)
{
    QList<int> order(in.palette.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return (qAlpha(in.palette.at(a)) < 255) > (qAlpha(in.palette.at(b)) < 255);
    });
    QList<uchar> to(in.palette.size());
    Palettised out;
    for (qsizetype i = 0; i < order.size(); ++i) {
        to[order.at(i)] = uchar(i);
        out.palette.append(in.palette.at(order.at(i)));
    }
    out.indices = std::move(in.indices);
    for (char &index : out.indices)
        index = char(to.at(uchar(index)));
    return out;
}

// One picture as a PNG; rows come from image unless a palette is given, and an opaque one
// is written without alpha.
bool encode(
    const QImage &image, const Palettised *indexed, bool opaque, QByteArray &bytes, QString &error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = u"no memory for the PNG writer"_s;
        return false;
    }
    // Nothing past this point holds anything a long jump would skip the destructor of.
    const QImage rgba = indexed ? QImage() : image.convertToFormat(QImage::Format_RGBA8888);
    QList<png_color> colours;
    QList<png_byte> alphas;
    int depth = 8;
    if (indexed) {
        for (const QRgb c : indexed->palette) {
            colours.append({ png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c)) });
            if (qAlpha(c) < 255)
                alphas.append(png_byte(qAlpha(c)));
        }
        const qsizetype n = indexed->palette.size();
        depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, pngAppend, pngFlush);
    const int type = indexed ? PNG_COLOR_TYPE_PALETTE
        : opaque             ? PNG_COLOR_TYPE_RGB
                             : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), depth, type,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    if (indexed) {
        png_set_PLTE(png, info, colours.constData(), int(colours.size()));
        if (!alphas.isEmpty())
            png_set_tRNS(png, info, alphas.constData(), int(alphas.size()), nullptr);
        // Filters rarely pay for indices; libpng's choice among all of them does for colours.
        png_set_filter(png, 0, PNG_FILTER_NONE);
    } else {
        png_set_filter(png, 0, PNG_ALL_FILTERS);
    }
    png_write_info(png, info);
    if (indexed) {
        png_set_packing(png);
        const auto *row = reinterpret_cast<png_const_bytep>(indexed->indices.constData());
        for (int y = 0; y < image.height(); ++y)
            png_write_row(png, row + qsizetype(y) * image.width());
    } else {
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < image.height(); ++y)
            png_write_row(png, rgba.constScanLine(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<QByteArray> writeStill(
    const QImage &source, const EncodeOptions &options, QString &error)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Without a cap on colours a palette is taken only where it loses nothing.
    std::optional<Palettised> indexed = options.maxColours < 256
        ? palettise(image, options.maxColours, error)
        : exactPalette(image, 256);
    if (!indexed && options.maxColours < 256)
        return std::nullopt;
    QByteArray bytes;
    if (indexed) {
        const Palettised ordered = transparentFirst(std::move(*indexed));
        if (!encode(image, &ordered, false, bytes, error))
            return std::nullopt;
    } else if (!encode(image, nullptr, isOpaque(image), bytes, error)) {
        return std::nullopt;
    }
    return bytes;
}

void appendFrameControl(QByteArray &stream, quint32 &sequence, const QRect &area, int delayMs)
{
    char data[26] = {};
    qToBigEndian<quint32>(sequence++, data);
    qToBigEndian<quint32>(quint32(area.width()), data + 4);
    qToBigEndian<quint32>(quint32(area.height()), data + 8);
    qToBigEndian<quint32>(quint32(area.x()), data + 12);
    qToBigEndian<quint32>(quint32(area.y()), data + 16);
    // Milliseconds in sixteen bits; a longer delay goes in tenths.
    const bool tenths = delayMs > 65535;
    qToBigEndian<quint16>(
        quint16(std::min(tenths ? (delayMs + 50) / 100 : delayMs, 65535)), data + 20);
    qToBigEndian<quint16>(tenths ? 10 : 1000, data + 22);
    // Nothing disposed, and the area replaced as it stands, transparency and all: the canvas
    // is then the frame exactly.
    data[24] = 0;
    data[25] = 0;
    appendChunk(stream, "fcTL", QByteArrayView(data, 26));
}

std::optional<QByteArray> writeAnimated(const Animation &animation, QString &error)
{
    // Every frame shares the one header, so one colour type serves all.
    bool opaque = true;
    for (const AnimationFrame &frame : animation.frames)
        opaque = opaque && isOpaque(frame.image.convertToFormat(QImage::Format_ARGB32));
    QByteArray stream;
    quint32 sequence = 0;
    QImage previous;
    for (qsizetype i = 0; i < animation.frames.size(); ++i) {
        const QImage frame = animation.frames.at(i).image.convertToFormat(QImage::Format_ARGB32);
        // After the first, a frame holds only the area that changed.
        const QRect area
            = i == 0 ? QRect(QPoint(0, 0), animation.canvas) : changedArea(previous, frame);
        const QImage image = i == 0 ? frame : frame.copy(area);
        previous = frame;
        QByteArray single;
        if (!encode(image, nullptr, opaque, single, error))
            return std::nullopt;
        const PngLayout layout = splitPng(single, 1);
        if (!layout.error.isEmpty()) {
            error = layout.error;
            return std::nullopt;
        }
        if (i == 0) {
            stream.append(single.first(8 + 25));
            char actl[8];
            qToBigEndian<quint32>(quint32(animation.frames.size()), actl);
            qToBigEndian<quint32>(quint32(std::max(0, animation.loops)), actl + 4);
            appendChunk(stream, "acTL", QByteArrayView(actl, 8));
        }
        appendFrameControl(stream, sequence, area, animation.frames.at(i).delayMs);
        for (const QByteArrayView piece : layout.stillData) {
            if (i == 0) {
                appendChunk(stream, "IDAT", piece);
            } else {
                QByteArray numbered(4, 0);
                qToBigEndian<quint32>(sequence++, numbered.data());
                numbered.append(piece.data(), piece.size());
                appendChunk(stream, "fdAT", numbered);
            }
        }
    }
    appendChunk(stream, "IEND", {});
    return stream;
}

} // namespace

std::optional<QByteArray> writePng(
    const Animation &animation, const EncodeOptions &options, QString &error)
{
    if (!animation.animated())
        return writeStill(animation.frames.first().image, options, error);
    return writeAnimated(animation, error);
}
