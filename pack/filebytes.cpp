#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void keepOwner(int fd, uint owner, uint group)
{
    if (fd < 0 || ::fchown(fd, owner, group) == 0)
        return;
    if (::fchown(fd, uid_t(-1), group) != 0) {
        // Neither is allowed: the new file stays this process's, as any new file would.
    }
}

PackError tooLarge(qint64 maxSize)
{
    constexpr qint64 MiB = 1024 * 1024;
    const QString size = maxSize % MiB == 0 ? QStringLiteral("%1 MiB").arg(maxSize / MiB)
                                            : QStringLiteral("%1 bytes").arg(maxSize);
    return failure(ErrorNumber::OutOfMemory, QStringLiteral("larger than ") + size);
}

} // namespace

// Qt's own file errors are coarse (OpenError, WriteError); errno right after the failing
// call says which of the numbers the user gets.
int numberForErrno(int error, int missing)
{
    switch (error) {
    case ENOENT:
        return missing;
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorNumber::DiskFull;
    default:
        return ErrorNumber::FileAccess;
    }
}

PackError openRegularFile(const QString &path, QFile &file)
{
    if (path.isEmpty())
        return failure(ErrorNumber::FileAccess, QStringLiteral("no file name"));
    const QByteArray name = QFile::encodeName(path);
    const auto openFailure = [&](int error) {
        const int missing
            = folderExists(QFileInfo(path)) ? ErrorNumber::FileNotFound : ErrorNumber::PathNotFound;
        return failure(numberForErrno(error, missing), qt_error_string(error));
    };
    // Looked at before opening, so that opening itself cannot wait on a FIFO or wake a device.
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) != 0)
        return openFailure(errno);
    if (S_ISDIR(info.st_mode))
        return failure(ErrorNumber::FileAccess, QStringLiteral("a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        return failure(ErrorNumber::FileAccess, QStringLiteral("not a regular file"));
    // The file may have been swapped since: open without waiting and look again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(ErrorNumber::FileAccess, QStringLiteral("not a regular file"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(ErrorNumber::FileAccess, file.errorString());
    }
    return {};
}

PackError readWholeFile(const QString &path, QByteArray &bytes, qint64 maxSize)
{
    QFile file;
    if (PackError error = openRegularFile(path, file))
        return error;
    const qint64 size = file.size();
    if (size > maxSize)
        return tooLarge(maxSize);

    // The size is a hint only (a file in /proc says 0, a file may grow while read); the cap
    // holds whatever the file does.
    QByteArray read;
    read.resize(qMin(size, maxSize) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == read.size()) {
            if (filled > maxSize)
                return tooLarge(maxSize);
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

PackError writeWholeFile(const QString &path, QByteArrayView bytes)
{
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

    // QSaveFile replaces the target of a link and keeps the link. Unbuffered, so that a
    // failing write shows at write() with its errno.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(numberForErrno(errno, ErrorNumber::PathNotFound), file.errorString());
    // The new file is this process's own; give it the old owner and group where that is
    // allowed (root may; a user may keep a group he belongs to), before the mode, since a
    // change of owner clears set-id bits.
    if (exists)
        keepOwner(file.handle(), info.ownerId(), info.groupId());
    // Qt 6.4 copies the old permissions including the "user" bits; set the mode exactly.
    if (exists && !file.setPermissions(modeBits(info.permissions())))
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    errno = 0;
    if (!file.commit())
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    return {};
}
