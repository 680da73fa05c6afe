#pragma once

#include <QByteArray>
#include <QList>

class QFileDevice;

// Where an archive's bytes go, with a zip's times made UTC on their way. libarchive writes
// a zip's DOS times in the local time zone, so that the same pack would give other bytes in
// another zone; a tar keeps seconds since the epoch and needs nothing. While libarchive
// writes a header or the central directory, the bytes are held, their times set, then sent.
class ArchiveOutput
{
public:
    explicit ArchiveOutput(QFileDevice &file)
        : m_file(file)
    { }

    QFileDevice &file() const { return m_file; }
    // One write of libarchive's, which writes unblocked: one call per part of a header.
    void write(const char *data, qint64 length);

    void hold();
    // After an entry's header: its local header takes the UTC time of modified. False when
    // the held bytes do not end in a local header, its name and its extra fields.
    bool releaseHeader(qint64 modified);
    // After the close: each entry of the central directory takes the UTC time of its own
    // (times in the entries' order). False when the held bytes end in no such directory.
    bool releaseDirectory(const QList<qint64> &times);

private:
    void release();

    QFileDevice &m_file;
    qint64 m_position = 0; // bytes written so far, held ones too
    bool m_holding = false;
    qint64 m_heldAt = 0; // the position of the first byte held
    QByteArray m_held;
    QList<qsizetype> m_writes; // where each write held starts in m_held
};
