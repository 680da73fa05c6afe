// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;

// The error number of a failed file call, by its errno; missing is the number for ENOENT (a
// missing file, 53, or a missing folder, 76, as the caller knows which).
int numberForErrno(int error, int missing = ErrorNumber::FileNotFound);

// The largest pack file read: several times the largest pack the editor can hold, and small
// enough that its text and the entries made from it fit in memory.
inline constexpr qint64 MaxPackFileSize = qint64(512) * 1024 * 1024;
// Error 7 for bytes past maxSize: "larger than 512 MiB".
PackError tooLargeError(qint64 maxSize);

// Opens a regular file (links followed) for reading. Anything else (a FIFO, a device, a
// folder) is refused with 75 before it could block or feed bytes without end.
PackError openRegularFile(const QString &path, QFile &file);

// Reads a whole regular file. Failures carry their number: 53 missing, 70 no permission,
// 76 folder missing, 7 larger than maxSize (refused before reading), 75 anything else (a
// folder, a FIFO or a device in place of the file, say).
PackError readWholeFile(const QString &path, QByteArray &bytes, qint64 maxSize = MaxPackFileSize);

// Replaces a file with bytes handed over piece by piece, through a temporary file beside it,
// as writeWholeFile does (the same checks, metadata and failures): a large file need not be
// made whole in memory first. Nothing reaches the file before commit(); a writer dropped or
// cancelled before it leaves the old file as it was.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    PackError open();
    PackError write(QByteArrayView bytes);
    // Begins writing bytes already written to the disk, so that commit() waits less: the disk
    // works while the rest is made.
    void startWriteback(qint64 offset, qint64 size);
    // bytes at offset, their writeback started; several threads may write their parts at
    // once (not beside write()).
    PackError writeAt(qint64 offset, QByteArrayView bytes);
    PackError commit();
    void cancel();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Replaces a whole file through a temporary file beside it, so that the old file survives
// any failure byte for byte. Where path is a symbolic link, the file it points to is
// replaced and the link stays; the permission bits of an existing file are kept, and so are
// its owner and group where this process may set them. Failures: 70 the file is read-only or
// no permission, 61 disk full (or the file size limit reached), 76 folder missing, 75 anything
// else (a folder, a FIFO or a device in place of the file, which is never replaced).
PackError writeWholeFile(const QString &path, QByteArrayView bytes);
