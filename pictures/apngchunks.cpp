// SPDX-License-Identifier: GPL-3.0-or-later
#include "apngchunks.h"

#include <QtEndian>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView Signature("\x89PNG\r\n\x1a\n", 8);
// The largest length a chunk may state.
constexpr quint32 MaxChunk = 0x7fffffffu;

quint32 be32(const char *p)
{
    return qFromBigEndian<quint32>(p);
}

quint16 be16(const char *p)
{
    return qFromBigEndian<quint16>(p);
}

quint32 checksum(QByteArrayView typeAndData)
{
    uLong crc = crc32(0, nullptr, 0);
    // zlib takes lengths as uInt: a chunk is below 2 GiB, so one call holds it.
    crc = crc32(crc, reinterpret_cast<const Bytef *>(typeAndData.data()), uInt(typeAndData.size()));
    return quint32(crc);
}

PngLayout refused(const QString &error)
{
    PngLayout layout;
    layout.error = error;
    return layout;
}

class Splitter
{
public:
    Splitter(QByteArrayView bytes, qint64 maxFrames)
        : m_bytes(bytes)
        , m_maxFrames(maxFrames)
    { }

    PngLayout split();

private:
    QString chunk(QByteArrayView type, QByteArrayView data);
    QString frameControl(QByteArrayView data);
    QString sequence(QByteArrayView data);

    QByteArrayView m_bytes;
    qint64 m_maxFrames;
    PngLayout m_layout;
    bool m_seenData = false; // IDAT met
    bool m_dataDone = false; // a chunk after the IDATs met
    bool m_stillIsFrame = false;
    bool m_ended = false;
    quint32 m_nextSequence = 0;
    bool m_frameOpen = false; // an fcTL waits for its data
};

PngLayout Splitter::split()
{
    if (!m_bytes.startsWith(Signature))
        return refused(u"PNG: not a PNG stream"_s);
    qsizetype at = Signature.size();
    bool first = true;
    while (!m_ended) {
        if (m_bytes.size() - at < 12)
            return refused(u"PNG: cut short before its end"_s);
        const quint32 length = be32(m_bytes.data() + at);
        if (length > MaxChunk || qsizetype(length) > m_bytes.size() - at - 12)
            return refused(u"PNG: a chunk states %1 bytes, past the end of the file"_s.arg(length));
        const QByteArrayView typeAndData = m_bytes.sliced(at + 4, 4 + qsizetype(length));
        const quint32 stated = be32(m_bytes.data() + at + 8 + length);
        const QByteArrayView type = typeAndData.first(4);
        const QByteArrayView data = typeAndData.sliced(4);
        at += 12 + qsizetype(length);
        if (first && type != "IHDR")
            return refused(u"PNG: the header does not come first"_s);
        first = false;
        // libpng checks the chunks it reads itself; those of the animation only pass here.
        if ((type == "acTL" || type == "fcTL" || type == "fdAT") && checksum(typeAndData) != stated)
            return refused(u"PNG: the %1 chunk is damaged"_s.arg(QString::fromLatin1(type)));
        const QString error = chunk(type, data);
        if (!error.isEmpty())
            return refused(error);
    }
    if (!m_seenData)
        return refused(u"PNG: no image data"_s);
    if (m_layout.animated) {
        if (m_frameOpen)
            return refused(u"PNG: frame %1 has no image data"_s.arg(m_layout.frames.size()));
        if (m_layout.frames.isEmpty())
            return refused(u"PNG: an animation without frames"_s);
        if (m_layout.frames.size() > qsizetype(m_layout.announcedFrames)) {
            return refused(
                u"PNG: %1 frames where the animation announces %2"_s.arg(m_layout.frames.size())
                    .arg(m_layout.announcedFrames));
        }
    }
    return std::move(m_layout);
}

QString Splitter::chunk(QByteArrayView type, QByteArrayView data)
{
    if (type == "IHDR") {
        if (data.size() != 13 || !m_layout.header.isEmpty())
            return u"PNG: a damaged header"_s;
        m_layout.header = data;
        m_layout.width = be32(data.data());
        m_layout.height = be32(data.data() + 4);
        if (m_layout.width == 0 || m_layout.height == 0 || m_layout.width > MaxChunk
            || m_layout.height > MaxChunk)
            return u"PNG: a header of %1x%2 pixels"_s.arg(m_layout.width).arg(m_layout.height);
        return {};
    }
    if (type == "IEND") {
        m_ended = true;
        return {};
    }
    if (type == "IDAT") {
        if (m_dataDone)
            return u"PNG: image data after other chunks"_s;
        m_seenData = true;
        m_layout.stillData.append(data);
        if (m_stillIsFrame && !m_layout.frames.isEmpty()) {
            m_layout.frames.last().data.append(data);
            m_frameOpen = false;
        }
        return {};
    }
    if (m_seenData)
        m_dataDone = true;
    if (type == "PLTE" || type == "tRNS") {
        if (m_seenData)
            return u"PNG: a colour table after the image data"_s;
        // Both are whole chunks again in each frame's stream.
        m_layout.tables.append(QByteArrayView(data.data() - 8, data.size() + 12));
        return {};
    }
    if (type == "acTL") {
        // One after the image data makes no animation: what is shown is the still image.
        if (m_seenData)
            return {};
        if (m_layout.animated || data.size() != 8)
            return u"PNG: a damaged animation header"_s;
        m_layout.animated = true;
        m_layout.announcedFrames = be32(data.data());
        m_layout.plays = be32(data.data() + 4);
        if (m_layout.announcedFrames == 0)
            return u"PNG: an animation of no frames"_s;
        if (qint64(m_layout.announcedFrames) > m_maxFrames) {
            return u"PNG: %1 frames, more than the %2 read"_s.arg(m_layout.announcedFrames)
                .arg(m_maxFrames);
        }
        return {};
    }
    if (type == "fcTL")
        return m_layout.animated ? frameControl(data) : QString();
    if (type == "fdAT") {
        if (!m_layout.animated)
            return {};
        if (data.size() < 4 || m_layout.frames.isEmpty() || !m_seenData)
            return u"PNG: frame data out of place"_s;
        const QString error = sequence(data);
        if (!error.isEmpty())
            return error;
        if (m_stillIsFrame && m_layout.frames.size() == 1)
            return u"PNG: frame data for the still image"_s;
        m_layout.frames.last().data.append(data.sliced(4));
        m_frameOpen = false;
        return {};
    }
    return {};
}

QString Splitter::sequence(QByteArrayView data)
{
    if (be32(data.data()) != m_nextSequence)
        return u"PNG: the animation's chunks are out of order"_s;
    ++m_nextSequence;
    return {};
}

QString Splitter::frameControl(QByteArrayView data)
{
    if (data.size() != 26)
        return u"PNG: a damaged frame header"_s;
    if (m_frameOpen)
        return u"PNG: frame %1 has no image data"_s.arg(m_layout.frames.size());
    const QString error = sequence(data);
    if (!error.isEmpty())
        return error;
    const char *p = data.data();
    ApngFrameControl control;
    control.width = be32(p + 4);
    control.height = be32(p + 8);
    control.x = be32(p + 12);
    control.y = be32(p + 16);
    control.delayNumerator = be16(p + 20);
    control.delayDenominator = be16(p + 22);
    control.dispose = quint8(p[24]);
    control.blend = quint8(p[25]);
    const int number = int(m_layout.frames.size()) + 1;
    if (control.width == 0 || control.height == 0)
        return u"PNG: frame %1 is empty"_s.arg(number);
    if (quint64(control.x) + control.width > m_layout.width
        || quint64(control.y) + control.height > m_layout.height)
        return u"PNG: frame %1 lies past the canvas"_s.arg(number);
    if (control.dispose > 2 || control.blend > 1)
        return u"PNG: frame %1 has an unknown disposal or blending"_s.arg(number);
    if (qint64(m_layout.frames.size()) >= m_maxFrames)
        return u"PNG: more than %1 frames"_s.arg(m_maxFrames);
    if (!m_seenData) {
        // A frame header before the image data makes the still image the first frame.
        if (!m_layout.frames.isEmpty())
            return u"PNG: two frame headers before the image data"_s;
        if (control.x != 0 || control.y != 0 || control.width != m_layout.width
            || control.height != m_layout.height)
            return u"PNG: the first frame is not the whole canvas"_s;
        m_stillIsFrame = true;
    }
    m_layout.frames.append({ control, {} });
    m_frameOpen = true;
    return {};
}

} // namespace

PngLayout splitPng(QByteArrayView bytes, qint64 maxFrames)
{
    return Splitter(bytes, maxFrames).split();
}

void appendChunk(QByteArray &stream, const char type[4], QByteArrayView data)
{
    const qsizetype at = stream.size();
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    stream.append(length, 4);
    stream.append(type, 4);
    stream.append(data.data(), data.size());
    char crc[4];
    qToBigEndian<quint32>(checksum(QByteArrayView(stream).sliced(at + 4)), crc);
    stream.append(crc, 4);
}

QByteArray frameStream(const PngLayout &layout, const ApngFrame &frame)
{
    QByteArray stream;
    qsizetype dataSize = 0;
    for (const QByteArrayView piece : frame.data)
        dataSize += piece.size();
    stream.reserve(Signature.size() + 25 + dataSize + 12 + 12 + 64);
    stream.append(Signature.data(), Signature.size());
    QByteArray header(layout.header.data(), layout.header.size());
    qToBigEndian<quint32>(frame.control.width, header.data());
    qToBigEndian<quint32>(frame.control.height, header.data() + 4);
    appendChunk(stream, "IHDR", header);
    for (const QByteArrayView table : layout.tables)
        stream.append(table.data(), table.size());
    for (const QByteArrayView piece : frame.data)
        appendChunk(stream, "IDAT", piece);
    appendChunk(stream, "IEND", {});
    return stream;
}
