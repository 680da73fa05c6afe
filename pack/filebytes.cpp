// SPDX-License-Identifier: GPL-3.0-or-later
#include "filebytes.h"

#include "systemfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {

bool folderExists(const QFileInfo &file)
{
    return QFileInfo(file.absolutePath()).isDir();
}

PackError failure(int number, const QString &description)
{
    return { number, description };
}

// Only the mode bits, never Qt's "user" bits, which tell what this process may do: as root
// they would add write and execute bits that the file never had.
QFileDevice::Permissions modeBits(QFileDevice::Permissions permissions)
{
    constexpr QFileDevice::Permissions Mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    return permissions & Mode;
}

bool hasWriteBit(QFileDevice::Permissions permissions)
{
    return permissions
        & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

} // namespace

PackError tooLargeError(qint64 maxSize)
{
    constexpr qint64 MiB = 1024 * 1024;
    const QString size = maxSize % MiB == 0 ? QStringLiteral("%1 MiB").arg(maxSize / MiB)
                                            : QStringLiteral("%1 bytes").arg(maxSize);
    return failure(ErrorNumber::OutOfMemory, QStringLiteral("larger than ") + size);
}

int numberForErrno(int error, int missing)
{
    return SystemFiles::errorNumber(error, missing);
}

PackError openRegularFile(const QString &path, QFile &file)
{
    return SystemFiles::openRegularFile(path, file);
}

PackError readWholeFile(const QString &path, QByteArray &bytes, qint64 maxSize)
{
    QFile file;
    if (PackError error = openRegularFile(path, file))
        return error;
    const qint64 size = file.size();
    if (size > maxSize)
        return tooLargeError(maxSize);

    // The size is a hint only (a file in /proc says 0, a file may grow while read); the cap
    // holds whatever the file does.
    QByteArray read;
    read.resize(qMin(size, maxSize) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == read.size()) {
            if (filled > maxSize)
                return tooLargeError(maxSize);
            read.resize(qMin(maxSize + 1, qMax(filled * 2, qint64(64 * 1024))));
        }
        errno = 0;
        const qint64 got = file.read(read.data() + filled, read.size() - filled);
        if (got < 0)
            return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
        if (got == 0)
            break;
        filled += got;
    }
    read.truncate(filled);
    bytes = std::move(read);
    return {};
}

struct SafeFileWriter::State
{
    explicit State(const QString &path)
        : path(path)
        , file(path)
    { }

    QString path;
    // QSaveFile replaces the target of a link and keeps the link.
    QSaveFile file;
};

SafeFileWriter::SafeFileWriter(const QString &path)
    : m_state(std::make_unique<State>(path))
{ }

// QSaveFile drops its temporary file when it goes uncommitted.
SafeFileWriter::~SafeFileWriter() = default;

PackError SafeFileWriter::open()
{
    const QString &path = m_state->path;
    if (path.isEmpty())
        return failure(ErrorNumber::FileAccess, QStringLiteral("no file name"));
    // QFileInfo follows a symbolic link: these are the facts of the file it points to.
    const QFileInfo info(path);
    if (info.isDir())
        return failure(ErrorNumber::FileAccess, QStringLiteral("a folder, not a file"));
    const bool exists = info.exists();
    // The rename would put a regular file in place of a device or a FIFO (as root, even
    // of /dev/null).
    if (exists && !info.isFile())
        return failure(ErrorNumber::FileAccess, QStringLiteral("not a regular file"));
    // Root may write anyway, and Qt 6.4's QSaveFile lets it; a file without a write bit
    // is read-only to this editor all the same.
    if (exists && (!info.isWritable() || !hasWriteBit(info.permissions())))
        return failure(ErrorNumber::PermissionDenied, QStringLiteral("the file is read-only"));
    if (!exists && !info.isSymLink() && !folderExists(info))
        return failure(ErrorNumber::PathNotFound, QStringLiteral("no such folder"));

    // Unbuffered, so that a failing write shows at write() with its errno.
    QSaveFile &file = m_state->file;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(numberForErrno(errno, ErrorNumber::PathNotFound), file.errorString());
    // The new file is this process's own; give it the old owner and group where that is
    // allowed (root may; a user may keep a group he belongs to), before the mode, since a
    // change of owner clears set-id bits.
    if (exists)
        SystemFiles::keepOwner(file, info.ownerId(), info.groupId());
    // Qt 6.4 copies the old permissions including the "user" bits; set the mode exactly.
    if (exists && !file.setPermissions(modeBits(info.permissions())))
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    return {};
}

PackError SafeFileWriter::write(QByteArrayView bytes)
{
    QSaveFile &file = m_state->file;
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    return {};
}

PackError SafeFileWriter::writeAt(qint64 offset, QByteArrayView bytes)
{
    if (const int error = SystemFiles::writeAt(m_state->file, offset, bytes.data(), bytes.size()))
        return failure(
            numberForErrno(error, ErrorNumber::FileAccess), SystemFiles::errorText(error));
    SystemFiles::startWriteback(m_state->file, offset, bytes.size());
    return {};
}

void SafeFileWriter::startWriteback(qint64 offset, qint64 size)
{
    SystemFiles::startWriteback(m_state->file, offset, size);
}

PackError SafeFileWriter::commit()
{
    QSaveFile &file = m_state->file;
    errno = 0;
    if (!file.commit())
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    return {};
}

void SafeFileWriter::cancel()
{
    m_state->file.cancelWriting();
}

PackError writeWholeFile(const QString &path, QByteArrayView bytes)
{
    SafeFileWriter file(path);
    if (PackError error = file.open())
        return error;
    if (PackError error = file.write(bytes))
        return error;
    return file.commit();
}
