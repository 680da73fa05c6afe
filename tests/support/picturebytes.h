// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures written byte by byte: their headers say the size, the frames and the bytes a test
// needs without a picture that large being drawn. Only what the headers say is right; the
// pixels are not meant to decode.

#include <QByteArray>
#include <QtEndian>

namespace PictureBytes {

inline QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray le24(quint32 value)
{
    return le32(value).left(3);
}

// Its CRC is left zero: nothing here checks it.
inline QByteArray pngChunk(const char type[5], const QByteArray &data)
{
    return be32(quint32(data.size())) + QByteArray(type, 4) + data + be32(0);
}

// A PNG of this size, bytes long at least (a chunk of its own pads it), an APNG of frames when
// frames > 0.
inline QByteArray png(int width, int height, qint64 bytes = 0, quint32 frames = 0)
{
    QByteArray header = be32(quint32(width)) + be32(quint32(height));
    header += QByteArray("\x08\x06\x00\x00\x00", 5);
    QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    if (frames > 0)
        file += pngChunk("acTL", be32(frames) + be32(0));
    const QByteArray end = pngChunk("IDAT", QByteArray(2, '\0')) + pngChunk("IEND", {});
    const qint64 padding = bytes - file.size() - end.size() - 12;
    if (padding >= 0)
        file += pngChunk("grPd", QByteArray(padding, '\0'));
    return file + end;
}

// One frame of a GIF: its control block (a delay of 10) and an image block of a few bytes.
inline QByteArray gifFrame()
{
    return QByteArray("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8)
        + QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
}

inline QByteArray gifHeader(int width, int height)
{
    // A global colour table of two colours.
    return QByteArray("GIF89a") + le16(quint16(width)) + le16(quint16(height))
        + QByteArray("\x80\x00\x00", 3) + QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
}

inline QByteArray gif(int width, int height, int frames)
{
    QByteArray file = gifHeader(width, height);
    for (int f = 0; f < frames; ++f)
        file += gifFrame();
    return file + '\x3B';
}

inline QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WEBP" + chunks;
}

inline QByteArray webpChunk(const char type[5], const QByteArray &data)
{
    QByteArray chunk = QByteArray(type, 4) + le32(quint32(data.size())) + data;
    if (data.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

// file with a chunk of no meaning at its end, so that it is bytes long (one more when that is
// odd: a RIFF file's chunks are of even length).
inline QByteArray paddedRiff(QByteArray file, qint64 bytes)
{
    const qint64 padding = bytes - file.size() - 8;
    if (padding >= 0)
        file += webpChunk("grPd", QByteArray(padding, '\0'));
    qToLittleEndian(quint32(file.size() - 8), file.data() + 4);
    return file;
}

// A still lossless WebP of this size, bytes long at least.
inline QByteArray webp(int width, int height, qint64 bytes = 0)
{
    const quint32 bits = quint32(width - 1) | quint32(height - 1) << 14;
    return paddedRiff(riff(webpChunk("VP8L", '\x2F' + le32(bits) + QByteArray(4, '\0'))), bytes);
}

// An animated WebP of frames frames, bytes long at least.
inline QByteArray animatedWebp(int width, int height, int frames, qint64 bytes = 0)
{
    QByteArray chunks = webpChunk("VP8X",
        QByteArray("\x12\x00\x00\x00", 4) + le24(quint32(width - 1)) + le24(quint32(height - 1)));
    chunks += webpChunk("ANIM", QByteArray(6, '\0'));
    for (int f = 0; f < frames; ++f)
        chunks += webpChunk("ANMF", QByteArray(24, '\0'));
    return paddedRiff(riff(chunks), bytes);
}

} // namespace PictureBytes
