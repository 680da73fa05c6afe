// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

class QFileDevice;

// Where an archive's bytes go, with a zip's times made UTC on their way. libarchive writes
// a zip's DOS times in the local time zone, so that the same pack would give other bytes in
// another zone; a tar keeps seconds since the epoch and needs nothing. libarchive writes a
// zip unblocked, one call per part of a header; the bytes gather here, a header or the
// central directory is held while it is written, its times set, and only then sent.
class ArchiveOutput
{
public:
    explicit ArchiveOutput(QFileDevice &file, bool zip)
        : m_file(file)
        , m_zip(zip)
    { }

    void write(const char *data, qint64 length);

    void hold();
    // After an entry's header: its local header takes the UTC time of modified. False when
    // the held bytes do not end in a local header, its name and its extra fields.
    bool releaseHeader(qint64 modified);
    // After the close: each entry of the central directory takes the UTC time of its own
    // (times in the entries' order), and everything goes out. False when the held bytes end
    // in no such directory.
    bool releaseDirectory(const QList<qint64> &times);

private:
    void flush();

    QFileDevice &m_file;
    const bool m_zip;
    QByteArray m_buffer;
    qint64 m_position = 0; // bytes written so far, the buffer's too
    bool m_holding = false;
    qint64 m_heldAt = 0; // the position of the first byte held
    qsizetype m_heldStart = 0; // where it is in the buffer
    QList<qsizetype> m_writes; // where each write held starts in the buffer
};
