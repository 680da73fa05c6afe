#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {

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

PackError readWholeFile(const QString &path, QByteArray &bytes)
{
    if (path.isEmpty())
        return failure(ErrorNumber::FileAccess, QStringLiteral("No file name"));
    const QFileInfo info(path);
    if (info.isDir())
        return failure(ErrorNumber::FileAccess, QStringLiteral("A folder, not a file"));

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = errno;
        const int missing
            = folderExists(info) ? ErrorNumber::FileNotFound : ErrorNumber::PathNotFound;
        return failure(numberForErrno(error, missing), file.errorString());
    }
    errno = 0;
    QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(numberForErrno(errno, ErrorNumber::FileAccess), file.errorString());
    bytes = std::move(read);
    return {};
}

PackError writeWholeFile(const QString &path, QByteArrayView bytes)
{
    if (path.isEmpty())
        return failure(ErrorNumber::FileAccess, QStringLiteral("No file name"));
    // QFileInfo follows a symbolic link: these are the facts of the file it points to.
    const QFileInfo info(path);
    if (info.isDir())
        return failure(ErrorNumber::FileAccess, QStringLiteral("A folder, not a file"));
    const bool exists = info.exists();
    // Root may write anyway, and Qt 6.4's QSaveFile lets it; a file without a write bit
    // is read-only to this editor all the same.
    if (exists && (!info.isWritable() || !hasWriteBit(info.permissions())))
        return failure(ErrorNumber::PermissionDenied, QStringLiteral("The file is read-only"));
    if (!exists && !info.isSymLink() && !folderExists(info))
        return failure(ErrorNumber::PathNotFound, QStringLiteral("No such folder"));

    // QSaveFile replaces the target of a link and keeps the link. Unbuffered, so that a
    // failing write shows at write() with its errno.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(numberForErrno(errno, ErrorNumber::PathNotFound), file.errorString());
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
