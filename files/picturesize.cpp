// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturesize.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

quint16 be16(const uchar *p)
{
    return qFromBigEndian<quint16>(p);
}
quint32 be32(const uchar *p)
{
    return qFromBigEndian<quint32>(p);
}
quint16 le16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}
qint32 le32(const uchar *p)
{
    return qFromLittleEndian<qint32>(p);
}

QSize jpegSize(QFile &file)
{
    // Walk the markers up to a start-of-frame; each segment says its own length.
    qint64 pos = 2;
    uchar head[9];
    for (int segments = 0; segments < 1000; ++segments) {
        if (!file.seek(pos) || file.read(reinterpret_cast<char *>(head), 9) < 4)
            return {};
        if (head[0] != 0xFF)
            return {};
        const uchar marker = head[1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        const quint16 length = be16(head + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frame)
            return QSize(be16(head + 7), be16(head + 5));
        if (length < 2)
            return {};
        pos += 2 + length;
    }
    return {};
}

// The canvas of an extended WebP, or the frame of a simple lossy or lossless one.
QSize webpSize(const uchar *h)
{
    const auto le24 = [](const uchar *p) {
        return int(p[0] | p[1] << 8 | p[2] << 16);
    };
    if (std::memcmp(h + 12, "VP8X", 4) == 0)
        return QSize(le24(h + 24) + 1, le24(h + 27) + 1);
    if (std::memcmp(h + 12, "VP8 ", 4) == 0 && h[23] == 0x9D && h[24] == 0x01 && h[25] == 0x2A)
        return QSize(le16(h + 26) & 0x3FFF, le16(h + 28) & 0x3FFF);
    if (std::memcmp(h + 12, "VP8L", 4) == 0 && h[20] == 0x2F) {
        const quint32 bits = qFromLittleEndian<quint32>(h + 21);
        return QSize(int(bits & 0x3FFF) + 1, int((bits >> 14) & 0x3FFF) + 1);
    }
    return {};
}

} // namespace

QSize pictureSize(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    uchar h[30] = {};
    const qint64 n = file.read(reinterpret_cast<char *>(h), sizeof h);
    if (n >= 24 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0)
        return QSize(int(be32(h + 16)), int(be32(h + 20)));
    if (n >= 10 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0))
        return QSize(le16(h + 6), le16(h + 8));
    if (n >= 26 && h[0] == 'B' && h[1] == 'M')
        return QSize(le32(h + 18), qAbs(le32(h + 22)));
    if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8)
        return jpegSize(file);
    if (n >= 30 && std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WEBP", 4) == 0)
        return webpSize(h);
    return {};
}
