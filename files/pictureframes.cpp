// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureframes.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

constexpr qint64 UnmappedBytes = 64 * 1024 * 1024;

const uchar *at(QByteArrayView bytes, qint64 offset)
{
    return reinterpret_cast<const uchar *>(bytes.data()) + offset;
}

// Skips a GIF's run of data sub-blocks at pos; false when the file ends inside them.
bool skipSubBlocks(QByteArrayView bytes, qint64 &pos)
{
    const qint64 size = bytes.size();
    while (pos < size) {
        const uchar length = *at(bytes, pos);
        ++pos;
        if (length == 0)
            return true;
        pos += length;
    }
    return false;
}

int gifFrames(QByteArrayView bytes)
{
    const qint64 size = bytes.size();
    if (size < 13)
        return 0;
    qint64 pos = 13;
    const uchar screen = *at(bytes, 10);
    if (screen & 0x80)
        pos += 3 * (qint64(1) << ((screen & 7) + 1));
    int frames = 0;
    while (pos < size && frames < MaxCountedFrames) {
        const uchar block = *at(bytes, pos);
        if (block == 0x2C) {
            ++frames;
            if (pos + 10 > size)
                break;
            const uchar image = *at(bytes, pos + 9);
            pos += 10;
            if (image & 0x80)
                pos += 3 * (qint64(1) << ((image & 7) + 1));
            ++pos; // the LZW code size
            if (!skipSubBlocks(bytes, pos))
                break;
        } else if (block == 0x21) {
            pos += 2; // the introducer and the label
            if (!skipSubBlocks(bytes, pos))
                break;
        } else {
            // The trailer, or bytes that are no block: what came before is all there is.
            break;
        }
    }
    return frames;
}

int pngFrames(QByteArrayView bytes)
{
    // An APNG says its frames in acTL, before the first IDAT; without it the PNG is a still.
    const qint64 size = bytes.size();
    qint64 pos = 8;
    while (pos + 8 <= size) {
        const quint32 length = qFromBigEndian<quint32>(at(bytes, pos));
        const QByteArrayView type = bytes.sliced(pos + 4, 4);
        if (type == "IDAT")
            return 1;
        if (type == "acTL") {
            if (length < 8 || pos + 16 > size)
                return 1;
            const quint32 frames = qFromBigEndian<quint32>(at(bytes, pos + 8));
            return frames == 0 ? 1 : int(qMin<quint32>(frames, MaxCountedFrames));
        }
        pos += 12 + qint64(length);
    }
    return 1;
}

int webpFrames(QByteArrayView bytes)
{
    const qint64 size = bytes.size();
    qint64 pos = 12;
    int frames = 0;
    while (pos + 8 <= size && frames < MaxCountedFrames) {
        const QByteArrayView type = bytes.sliced(pos, 4);
        const quint32 length = qFromLittleEndian<quint32>(at(bytes, pos + 4));
        if (type == "ANMF")
            ++frames;
        pos += 8 + qint64(length) + (length & 1);
    }
    return qMax(frames, 1);
}

} // namespace

int pictureFrames(QByteArrayView bytes)
{
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gifFrames(bytes);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return pngFrames(bytes);
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP")
        return webpFrames(bytes);
    if (bytes.startsWith("\xff\xd8\xff") || bytes.startsWith("BM"))
        return 1;
    return 0;
}

int pictureFrames(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return 0;
    uchar *mapped = file.map(0, file.size());
    // Where it cannot be mapped (a file system without), its start is read: a count of what
    // that holds, within bounded memory.
    if (!mapped)
        return pictureFrames(QByteArrayView(file.read(UnmappedBytes)));
    const int frames
        = pictureFrames(QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()));
    file.unmap(mapped);
    return frames;
}
