// SPDX-License-Identifier: GPL-3.0-or-later
#include "ziptimes.h"

#include <QDateTime>
#include <QFileDevice>
#include <QtEndian>

namespace {

// The DOS time of seconds since the epoch, read as UTC; clamped to what DOS times hold, as
// libarchive clamps them.
quint32 utcDosTime(qint64 seconds)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QDate date = time.date();
    if (date.year() < 1980)
        return 0x00210000U;
    if (date.year() > 2107)
        return 0xff9fbf7dU;
    const QTime clock = time.time();
    const quint32 day
        = quint32(date.year() - 1980) << 9 | quint32(date.month()) << 5 | quint32(date.day());
    const quint32 hour
        = quint32(clock.hour()) << 11 | quint32(clock.minute()) << 5 | quint32(clock.second()) >> 1;
    return day << 16 | hour;
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void setTime(QByteArray &bytes, qsizetype at, qint64 seconds)
{
    qToLittleEndian<quint32>(utcDosTime(seconds), bytes.data() + at);
}

} // namespace

// Far fewer, larger writes to the file than libarchive's unblocked ones.
constexpr qsizetype FlushSize = 64 * 1024;

void ArchiveOutput::write(const char *data, qint64 length)
{
    m_position += length;
    if (!m_zip) {
        m_file.write(data, length);
        return;
    }
    if (m_holding)
        m_writes.append(m_buffer.size());
    m_buffer.append(data, length);
    if (!m_holding && m_buffer.size() >= FlushSize)
        flush();
}

void ArchiveOutput::flush()
{
    m_file.write(m_buffer);
    m_buffer.resize(0);
}

void ArchiveOutput::hold()
{
    m_holding = true;
    m_heldAt = m_position;
    m_heldStart = m_buffer.size();
    m_writes.clear();
}

bool ArchiveOutput::releaseHeader(qint64 modified)
{
    // The last three writes: the local header of 30 bytes, the name, the extra fields.
    const qsizetype count = m_writes.size();
    const qsizetype at = count >= 3 ? m_writes[count - 3] : -1;
    const bool found = at >= 0 && m_writes[count - 2] - at == 30
        && QByteArrayView(m_buffer).sliced(at).startsWith("PK\x03\x04");
    if (found)
        setTime(m_buffer, at + 10, modified);
    m_holding = false;
    if (m_buffer.size() >= FlushSize)
        flush();
    return found;
}

bool ArchiveOutput::releaseDirectory(const QList<qint64> &times)
{
    // The end record is the last write: where the directory starts, how many entries.
    constexpr qsizetype EndSize = 22;
    const qsizetype end = m_buffer.size() - EndSize;
    bool found = end >= m_heldStart && QByteArrayView(m_buffer).sliced(end).startsWith("PK\x05\x06")
        && le16(m_buffer, end + 10) == times.size();
    const qint64 directory = found ? qint64(le32(m_buffer, end + 16)) - m_heldAt : -1;
    qsizetype at = m_heldStart + qsizetype(directory);
    found = found && directory >= 0 && at <= end;
    for (qsizetype i = 0; found && i < times.size(); ++i) {
        found = at + 46 <= end && QByteArrayView(m_buffer).sliced(at).startsWith("PK\x01\x02");
        if (!found)
            break;
        setTime(m_buffer, at + 12, times[i]);
        at += 46 + le16(m_buffer, at + 28) + le16(m_buffer, at + 30) + le16(m_buffer, at + 32);
    }
    m_holding = false;
    flush();
    return found;
}
