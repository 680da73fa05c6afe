// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefixtures.h"

#include "apngchunks.h"

#include <QBuffer>
#include <QtEndian>
#include <gif_lib.h>

namespace {

int appendOutput(GifFileType *gif, const GifByteType *bytes, int size)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), size);
    return size;
}

ColorMapObject *mapOf(const QList<QRgb> &colours)
{
    int size = 2;
    while (size < colours.size())
        size *= 2;
    QList<GifColorType> entries(size, GifColorType { 0, 0, 0 });
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const QRgb c = colours.at(i);
        entries[i] = { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) };
    }
    return GifMakeMapObject(size, entries.constData());
}

QByteArray savedAs(const QImage &image, QImage::Format format, const char *type)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(format).save(&buffer, type);
    return bytes;
}

} // namespace

QByteArray makeGif(QSize screen, const QList<QRgb> &globalColours,
    const QList<GifFixtureFrame> &frames, int repeats)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendOutput, &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject *global = globalColours.isEmpty() ? nullptr : mapOf(globalColours);
    EGifPutScreenDesc(gif, screen.width(), screen.height(), 8, 0, global);
    GifFreeMapObject(global);
    if (repeats >= 0) {
        const GifByteType count[] = { 1, GifByteType(repeats & 0xff), GifByteType(repeats >> 8) };
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, count);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFixtureFrame &frame : frames) {
        GraphicsControlBlock control {};
        control.DisposalMode = frame.disposal;
        control.DelayTime = frame.delayCs;
        control.TransparentColor = frame.transparent;
        GifByteType extension[4];
        EGifPutExtension(
            gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, extension)), extension);
        ColorMapObject *local = frame.localColours.isEmpty() ? nullptr : mapOf(frame.localColours);
        const QRect r = frame.rect;
        EGifPutImageDesc(gif, r.x(), r.y(), r.width(), r.height(), frame.interlaced, local);
        GifFreeMapObject(local);
        QList<int> rows;
        if (frame.interlaced) {
            for (const auto &[start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } }) {
                for (int y = start; y < r.height(); y += step)
                    rows.append(y);
            }
        } else {
            for (int y = 0; y < r.height(); ++y)
                rows.append(y);
        }
        for (const int y : rows) {
            QByteArray line = frame.indices.mid(qsizetype(y) * r.width(), r.width());
            EGifPutLine(gif, reinterpret_cast<GifPixelType *>(line.data()), r.width());
        }
        // giflib forgets a frame's own table when the next frame has none, without freeing it.
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    EGifCloseFile(gif, &error);
    return bytes;
}

QByteArray pngOf(const QImage &image)
{
    return savedAs(image, QImage::Format_ARGB32, "PNG");
}

QByteArray bmpOf(const QImage &image)
{
    return savedAs(image, QImage::Format_RGB32, "BMP");
}

QByteArray makeApng(
    QSize canvas, const QList<ApngFixtureFrame> &frames, int plays, const QImage &separateStill)
{
    QByteArray stream("\x89PNG\r\n\x1a\n", 8);
    const QImage first = separateStill.isNull() ? frames.first().image : separateStill;
    const QByteArray firstPng = pngOf(first);
    const PngLayout firstLayout = splitPng(firstPng, 1);
    QByteArray header(firstLayout.header.data(), firstLayout.header.size());
    qToBigEndian<quint32>(quint32(canvas.width()), header.data());
    qToBigEndian<quint32>(quint32(canvas.height()), header.data() + 4);
    appendChunk(stream, "IHDR", header);
    char actl[8];
    qToBigEndian<quint32>(quint32(frames.size()), actl);
    qToBigEndian<quint32>(quint32(plays), actl + 4);
    appendChunk(stream, "acTL", QByteArrayView(actl, 8));
    quint32 sequence = 0;
    const auto frameControl = [&](const ApngFixtureFrame &frame) {
        char data[26] = {};
        qToBigEndian<quint32>(sequence++, data);
        qToBigEndian<quint32>(quint32(frame.image.width()), data + 4);
        qToBigEndian<quint32>(quint32(frame.image.height()), data + 8);
        qToBigEndian<quint32>(quint32(frame.at.x()), data + 12);
        qToBigEndian<quint32>(quint32(frame.at.y()), data + 16);
        qToBigEndian<quint16>(quint16(frame.delayMs), data + 20);
        qToBigEndian<quint16>(1000, data + 22);
        data[24] = char(frame.dispose);
        data[25] = char(frame.blend);
        appendChunk(stream, "fcTL", QByteArrayView(data, 26));
    };
    // Each frame's data is the IDAT data of a PNG of its own, written by Qt.
    const auto dataOf = [](const QImage &image) {
        QByteArray joined;
        const QByteArray png = pngOf(image);
        const PngLayout layout = splitPng(png, 1);
        for (const QByteArrayView piece : layout.stillData)
            joined.append(piece.data(), piece.size());
        return joined;
    };
    qsizetype i = 0;
    if (separateStill.isNull()) {
        frameControl(frames.first());
        appendChunk(stream, "IDAT", dataOf(frames.first().image));
        i = 1;
    } else {
        appendChunk(stream, "IDAT", dataOf(separateStill));
    }
    for (; i < frames.size(); ++i) {
        frameControl(frames.at(i));
        QByteArray data(4, 0);
        qToBigEndian<quint32>(sequence++, data.data());
        data.append(dataOf(frames.at(i).image));
        appendChunk(stream, "fdAT", data);
    }
    appendChunk(stream, "IEND", {});
    return stream;
}

Animation movingSquare(QSize canvas, const QList<int> &delaysMs, int loops)
{
    Animation animation;
    animation.canvas = canvas;
    animation.loops = loops;
    for (qsizetype i = 0; i < delaysMs.size(); ++i) {
        QImage frame(canvas, QImage::Format_ARGB32);
        frame.fill(0);
        const QRgb colour = qRgb(40 * int(i) % 256, 200, 255 - 30 * int(i) % 256);
        for (int y = 0; y < canvas.height() / 2; ++y) {
            for (int x = 0; x < canvas.width() / 2; ++x)
                frame.setPixel((x + int(i)) % canvas.width(), y + int(i) % 2, colour);
        }
        animation.frames.append({ frame, delaysMs.at(i) });
    }
    return animation;
}
