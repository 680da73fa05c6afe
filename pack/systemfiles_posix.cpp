#include "systemfiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemFiles {

// Qt's own file errors are coarse (OpenError, WriteError); errno right after the failing
// call says which of the numbers the user gets.
int errorNumber(int error, int missing)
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
        return PackError { ErrorNumber::FileAccess, QStringLiteral("no file name") };
    const QByteArray name = QFile::encodeName(path);
    const auto openFailure = [&](int error) {
        const int missing = QFileInfo(QFileInfo(path).absolutePath()).isDir()
            ? ErrorNumber::FileNotFound
            : ErrorNumber::PathNotFound;
        return PackError { errorNumber(error, missing), qt_error_string(error) };
    };
    // Looked at before opening, so that opening itself cannot wait on a FIFO or wake a device.
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) != 0)
        return openFailure(errno);
    if (S_ISDIR(info.st_mode))
        return PackError { ErrorNumber::FileAccess, QStringLiteral("a folder, not a file") };
    if (!S_ISREG(info.st_mode))
        return PackError { ErrorNumber::FileAccess, QStringLiteral("not a regular file") };
    // The file may have been swapped since: open without waiting and look again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return PackError { ErrorNumber::FileAccess, QStringLiteral("not a regular file") };
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return PackError { ErrorNumber::FileAccess, file.errorString() };
    }
    return {};
}

void keepOwner(QFileDevice &file, uint owner, uint group)
{
    const int fd = file.handle();
    if (fd < 0 || ::fchown(fd, owner, group) == 0)
        return;
    if (::fchown(fd, uid_t(-1), group) != 0) {
        // Neither is allowed: the new file stays this process's, as any new file would.
    }
}

bool openStandardOutput(QFile &file)
{
    return file.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool openStandardError(QFile &file)
{
    return file.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

uint processOwner()
{
    return ::geteuid();
}

} // namespace SystemFiles
