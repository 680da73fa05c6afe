// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemfiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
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
    // Part of the path is a file where a folder is needed, so this is a folder error whatever the
    // caller passed as missing.
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    // A file over the size limit is reported like a full disk.
    case EFBIG:
        return ErrorNumber::DiskFull;
    default:
        return ErrorNumber::FileAccess;
    }
}

PackError openRegularFile(const QString &path, QFile &file)
{
    // The system answers an empty name with ENOENT, which would otherwise come out as a missing
    // file or folder.
    if (path.isEmpty())
        return PackError { ErrorNumber::FileAccess, QStringLiteral("no file name") };
    const QByteArray name = QFile::encodeName(path);
    const auto openFailure = [&](int error) {
        // ENOENT does not say which part of the path is absent, so the parent is checked: for
        // /a/b.txt the answer is 53 when /a is a folder and 76 when it is not. The error arrives
        // as an argument because these lookups can overwrite errno.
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
    // Asks about the descriptor, not the name, so the answer holds for the file that will be read
    // even if the name is replaced again.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return PackError { ErrorNumber::FileAccess, QStringLiteral("not a regular file") };
    }
    // From here the QFile owns the descriptor and closes it. O_NONBLOCK stays set, which makes no
    // difference to reads of a regular file.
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
    // An owner of -1 means leave it unchanged. A process without privileges usually cannot give a
    // file away, but it may set a group it belongs to, so the group is tried alone.
    if (::fchown(fd, uid_t(-1), group) != 0) {
        // Neither is allowed: the new file stays this process's, as any new file would.
    }
}

int writeAt(QFileDevice &file, qint64 offset, const char *data, qint64 size)
{
    const int fd = file.handle();
    while (size > 0) {
        // pwrite may take fewer bytes than asked: of 10 bytes at offset 100, a result of 4 leaves
        // 6 to write at offset 104.
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            // A signal came before any byte was written, so the same part is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no error code: without this exit the loop could spin forever.
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
        offset += n;
    }
    return 0;
}

void startWriteback(QFileDevice &file, qint64 offset, qint64 size)
{
#if defined(Q_OS_LINUX)
    // This flag alone starts the writing without waiting for it. It gives no promise that the data
    // is on the disk, and a size of 0 would mean up to the end of the file.
    if (::sync_file_range(file.handle(), off_t(offset), off_t(size), SYNC_FILE_RANGE_WRITE) != 0) {
        // A hint the file system may not take: the sync at the end writes all the same.
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(offset);
    Q_UNUSED(size);
#endif
}

bool openStandardOutput(QFile &file)
{
    // Without AutoCloseHandle, closing the QFile leaves the process's descriptor open.
    return file.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool openStandardError(QFile &file)
{
    return file.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

uint processOwner()
{
    // New files take the effective user, which can differ from the real one.
    return ::geteuid();
}

// Staging: a lock that dies with its owner, a file system synced as a whole, names looked at
// without following a link.

namespace {

// The result is a temporary that lives to the end of the full expression: its constData() can go
// straight into a system call but must not be kept in a pointer.
QByteArray name(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString makeUniqueFolder(const QString &pattern)
{
    // mkdtemp writes the chosen name over the X characters in place, so it needs a buffer of its
    // own, which is then decoded as the result.
    QByteArray bytes = name(pattern);
    return ::mkdtemp(bytes.data()) ? QFile::decodeName(bytes) : QString();
}

int takeLock(const QString &fresh, const QString &lock)
{
    // O_EXCL refuses an existing file, so the descriptor is for one made by this call.
    const int fd = ::open(name(fresh).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The lock belongs to the open file, not to its name, and so survives the rename. Locking
    // first means nobody can find the file under its final name unlocked. The rename replaces a
    // file already at lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0
        || ::rename(name(fresh).constData(), name(lock).constData()) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool lockOwnerGone(const QString &lock, int &fd)
{
    // Without O_CREAT a missing lock file is not made. It gives false, as a link or a file that
    // cannot be opened does, so false does not prove that an owner is alive.
    fd = ::open(name(lock).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The caller now holds the lock and must hand fd to releaseLock.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(fd);
    fd = -1;
    return false;
}

// Closing the descriptor drops the lock; the lock file stays in its folder. A -1 from a failed
// takeLock or lockFolder is accepted.
void releaseLock(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool existsNoFollow(const QString &path)
{
    struct stat info
    {
    };
    // A link whose target is gone still counts as existing. Any lstat failure gives false, also a
    // folder on the way that may not be searched.
    return ::lstat(name(path).constData(), &info) == 0;
}

bool isPlainFile(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(name(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isLink(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(name(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool identityOf(const QString &path, FileIdentity &identity)
{
    struct stat info
    {
    };
    // On failure identity keeps its former value.
    if (::stat(name(path).constData(), &info) != 0)
        return false;
    identity = { quint64(info.st_dev), quint64(info.st_ino) };
    return true;
}

bool isFolderNoFollow(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(name(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

int renamePath(const QString &from, const QString &to)
{
    // errno is read within the same expression, before the encoded names are freed. A rename
    // across file systems fails with EXDEV.
    return ::rename(name(from).constData(), name(to).constData()) == 0 ? 0 : errno;
}

int renameToNew(const QString &from, const QString &to)
{
    // The kernel checks and renames in one step, so nothing can appear at the target in between; a
    // taken name gives EEXIST. A separate existence test before a plain rename would leave that
    // gap.
    return ::renameat2(
               AT_FDCWD, name(from).constData(), AT_FDCWD, name(to).constData(), RENAME_NOREPLACE)
            == 0
        ? 0
        : errno;
}

int syncFileSystem(const QString &folder)
{
    // syncfs takes any descriptor on the file system, and the folder supplies one.
    const int fd = ::open(name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Kept before close, which may change errno.
    const int result = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

bool sameDevice(const QString &a, const QString &b)
{
    struct stat first
    {
    };
    struct stat second
    {
    };
    // Links are followed, and a name that cannot be looked at gives false.
    return ::stat(name(a).constData(), &first) == 0 && ::stat(name(b).constData(), &second) == 0
        && first.st_dev == second.st_dev;
}

Node lookNoFollow(const QString &path)
{
    struct stat info
    {
    };
    Node node;
    // The node goes back with its defaults: nothing exists and id is empty.
    if (::lstat(name(path).constData(), &info) != 0)
        return node;
    node.exists = true;
    node.isFolder = S_ISDIR(info.st_mode);
    node.isPlainFile = S_ISREG(info.st_mode);
    node.isLink = S_ISLNK(info.st_mode);
    node.ours = info.st_uid == ::geteuid();
    node.links = quint64(info.st_nlink);
    // The colon keeps pairs apart: device 1 with inode 23 gives 1:23, device 12 with inode 3 gives
    // 12:3.
    node.id = QString::number(quint64(info.st_dev)) + u':' + QString::number(quint64(info.st_ino));
    return node;
}

bool isSameFile(int fd, const QString &path)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    // Inode numbers repeat between file systems, so the device must match too. lstat describes a
    // link itself, so a link to the open file fails the regular-file test.
    return ::fstat(fd, &open) == 0 && ::lstat(name(path).constData(), &named) == 0
        && S_ISREG(named.st_mode) && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int lockFolder(const QString &folder, bool exclusive)
{
    // flock needs no write access, so a folder opened for reading will do.
    const int fd = ::open(name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int result = 0;
    // The wait can be cut short by a signal; only then is it started again.
    do
        result = ::flock(fd, exclusive ? LOCK_EX : LOCK_SH);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    // The lock lasts as long as this descriptor, so the caller keeps it and ends with releaseLock.
    return fd;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

PlainFileReader::~PlainFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PlainFileReader::open(const QString &path, qint64 &size, qint64 &modified)
{
    // One reader can serve many files in turn: opening the next closes the one before.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    struct stat info
    {
    };
    // size, modified and the identity are set only past this test, so after a failure they still
    // hold what they held before.
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    size = info.st_size;
    modified = info.st_mtime;
    m_identity = { quint64(info.st_dev), quint64(info.st_ino) };
    return true;
}

qint64 PlainFileReader::read(char *data, qint64 max)
{
    // Repeats only when a signal interrupted the call. A result below max is not yet the end of
    // the file: callers read on until 0.
    while (true) {
        const ssize_t n = ::read(m_fd, data, size_t(max));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace SystemFiles
