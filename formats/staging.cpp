#include "staging.h"

#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView Prefix(".grinwright-");
constexpr QLatin1StringView LockName("lock");
constexpr QLatin1StringView JournalName("journal");
// A journal names each move twice and a theme holds at most a few tens of thousands.
constexpr qint64 MaxJournalBytes = qint64(64) << 20;

// The calls below are the only ones here that only POSIX has: a lock that dies with its
// owner, a file system synced as a whole, and looking at a name without following a link.
namespace posix {

QByteArray name(const QString &path)
{
    return QFile::encodeName(path);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new folder only this user may enter, its name the pattern with the Xs made unique.
QString makeFolder(const QString &pattern)
{
    QByteArray bytes = name(pattern);
    return ::mkdtemp(bytes.data()) ? QFile::decodeName(bytes) : QString();
}

// A lock taken under another name and renamed into place, so that a folder whose lock file
// exists always had an owner holding it.
int takeLock(const QString &folder)
{
    const QByteArray fresh = name(folder + u"/lock.new"_s);
    const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0
        || ::rename(fresh.constData(), name(folder + u'/' + LockName).constData()) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True, holding the lock in fd, when the folder's owner is gone.
bool ownerGone(const QString &folder, int &fd)
{
    fd = ::open(name(folder + u'/' + LockName).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(fd);
    fd = -1;
    return false;
}

// A folder whose lock never got its name: its owner died, or is about to take the lock, in
// which case the folder going away makes it fail before it wrote anything.
bool unlockedFresh(const QString &folder)
{
    const int fd
        = ::open(name(folder + u"/lock.new"_s).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return QDir(folder).isEmpty(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return gone;
}

void release(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool exists(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(name(path).constData(), &info) == 0;
}

bool isPlainFile(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(name(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(name(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

int renamePath(const QString &from, const QString &to)
{
    return ::rename(name(from).constData(), name(to).constData()) == 0 ? 0 : errno;
}

// A rename that never replaces: what appeared at to meanwhile stays.
int renameToNew(const QString &from, const QString &to)
{
    return ::renameat2(
               AT_FDCWD, name(from).constData(), AT_FDCWD, name(to).constData(), RENAME_NOREPLACE)
            == 0
        ? 0
        : errno;
}

// One sync for everything written on the file system that holds folder.
int syncFileSystem(const QString &folder)
{
    const int fd = ::open(name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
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
    return ::stat(name(a).constData(), &first) == 0 && ::stat(name(b).constData(), &second) == 0
        && first.st_dev == second.st_dev;
}

// A rename is on the disk once its folder is.
void syncFolder(const QString &folder)
{
    const int fd = ::open(name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace posix

// A name that is ours: ".grinwright-" then a word then "-" and six characters.
bool isStagingName(const QString &name)
{
    if (!name.startsWith(Prefix))
        return false;
    const qsizetype dash = name.lastIndexOf(u'-');
    return dash > Prefix.size() && name.size() - dash - 1 == 6;
}

void removeAll(const QString &path)
{
    if (posix::isFolder(path))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// The lock goes last: a folder of ours without one is only ever an empty one, or one whose
// owner died before it held the lock, and both are removed by the next run.
void removeStaging(const QString &folder)
{
    QFile::remove(folder + u'/' + JournalName);
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name != LockName)
            removeAll(folder + u'/' + name);
    }
    QFile::remove(folder + u'/' + LockName);
    QDir().rmdir(folder);
}

// Undoes what a dead run moved, unless its last move was made: then its new state is whole.
void recover(const QString &folder)
{
    QByteArray bytes;
    if (readWholeFile(folder + u'/' + JournalName, bytes, MaxJournalBytes))
        return; // no journal: nothing was moved yet
    const QJsonArray moves = QJsonDocument::fromJson(bytes).array();
    if (moves.isEmpty())
        return;
    const QString last = moves.last().toObject().value(u"name"_s).toString();
    if (!posix::exists(folder + u'/' + last))
        return;
    for (qsizetype i = moves.size() - 1; i >= 0; --i) {
        const QJsonObject move = moves.at(i).toObject();
        const QString staged = folder + u'/' + move.value(u"name"_s).toString();
        const QString target = move.value(u"target"_s).toString();
        const QString kept = move.value(u"kept"_s).toString();
        if (target.isEmpty())
            continue;
        if (!posix::exists(staged) && posix::exists(target))
            removeAll(target);
        if (!kept.isEmpty() && posix::exists(folder + u'/' + kept))
            posix::renamePath(folder + u'/' + kept, target);
    }
}

void cleanLeftovers(const QString &parent)
{
    const QStringList names
        = QDir(parent).entryList({}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!isStagingName(name))
            continue;
        const QString folder = parent + u'/' + name;
        int lock = -1;
        if (!posix::ownerGone(folder, lock)) {
            // Killed before it held its lock: nothing but its own first files is in it.
            if (!posix::exists(folder + u'/' + LockName) && posix::unlockedFresh(folder))
                QDir(folder).removeRecursively();
            continue;
        }
        recover(folder);
        removeStaging(folder);
        posix::release(lock);
    }
}

PackError failure(int error, const QString &what)
{
    return { numberForErrno(error, ErrorNumber::PathNotFound),
        u"%1: %2"_s.arg(what, posix::errorText(error)) };
}

} // namespace

bool onSameFileSystem(const QString &a, const QString &b)
{
    return posix::sameDevice(a, b);
}

Staging::Staging(const QString &parent, QStringView purpose)
{
    const QString folder = QFileInfo(parent).absoluteFilePath();
    cleanLeftovers(folder);
    m_path = posix::makeFolder(folder + u'/' + Prefix + purpose.toString() + u"-XXXXXX"_s);
    if (m_path.isEmpty()) {
        m_error = failure(errno, folder + u": cannot write here"_s);
        return;
    }
    m_lock = posix::takeLock(m_path);
    if (m_lock < 0) {
        m_error = failure(errno, folder + u": cannot write here"_s);
        QDir(m_path).removeRecursively();
        m_path.clear();
    }
}

Staging::~Staging()
{
    if (m_path.isEmpty())
        return;
    // The journal goes first: without it a later run only removes what is left, and never
    // takes a file that was put back for one of ours.
    removeStaging(m_path);
    posix::release(m_lock);
}

QString Staging::filePath(const QString &name) const
{
    return m_path + u'/' + name;
}

PackError Staging::copyIn(const QString &source, const QString &name)
{
    // Read and written here rather than by QFile::copy, which syncs every copy on its own.
    QFile in;
    if (PackError error = openRegularFile(source, in))
        return { error.number, source + u": "_s + error.description };
    QFile out(filePath(name));
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(errno ? errno : EIO, filePath(name));
    QByteArray chunk(qMin<qint64>(in.size(), qint64(1) << 20) + 1, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n < 0)
            return { ErrorNumber::FileAccess, u"cannot read "_s + source };
        if (n == 0)
            break;
        errno = 0;
        if (out.write(chunk.constData(), n) != n)
            return failure(errno ? errno : EIO, filePath(name));
    }
    errno = 0;
    if (!out.flush())
        return failure(errno ? errno : EIO, filePath(name));
    return {};
}

PackError Staging::write(const QString &name, QByteArrayView bytes)
{
    QFile file(filePath(name));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return failure(errno ? errno : EIO, filePath(name));
    return {};
}

PackError Staging::makeFolder(const QString &name)
{
    if (!QDir().mkpath(filePath(name)))
        return { ErrorNumber::FileAccess, filePath(name) + u": cannot make the folder"_s };
    return {};
}

void Staging::plan(const QString &name, const QString &target, Taken taken)
{
    m_moves.append({ name, target, {}, taken });
}

PackError Staging::writeJournal()
{
    QJsonArray moves;
    for (const Move &move : m_moves)
        moves.append(QJsonObject { { u"name"_s, move.name }, { u"target"_s, move.target },
            { u"kept"_s, move.keptAside } });
    return write(JournalName, QJsonDocument(moves).toJson(QJsonDocument::Compact));
}

PackError Staging::place()
{
    if (m_path.isEmpty())
        return m_error;
    for (qsizetype i = 0; i < m_moves.size(); ++i) {
        Move &move = m_moves[i];
        if (!posix::exists(move.target))
            continue;
        if (move.taken == Taken::Refuse)
            return { ErrorNumber::FileAccess, move.target + u": already exists"_s };
        // Only a regular file is ever replaced: never what a link points to, a FIFO or a folder.
        if (!posix::isPlainFile(move.target))
            return { ErrorNumber::FileAccess, move.target + u": not a regular file"_s };
        move.keptAside = u"kept-"_s + QString::number(i);
    }
    if (PackError error = writeJournal())
        return error;
    if (const int error = posix::syncFileSystem(m_path))
        return failure(error, m_path);
    QSet<QString> folders;
    for (qsizetype i = 0; i < m_moves.size(); ++i) {
        const Move &move = m_moves.at(i);
        int error = 0;
        if (!move.keptAside.isEmpty())
            error = posix::renamePath(move.target, filePath(move.keptAside));
        if (!error) {
            error = move.taken == Taken::Refuse
                ? posix::renameToNew(filePath(move.name), move.target)
                : posix::renamePath(filePath(move.name), move.target);
        }
        if (error) {
            if (!move.keptAside.isEmpty())
                posix::renamePath(filePath(move.keptAside), move.target);
            undo(i);
            QFile::remove(filePath(JournalName));
            return failure(error, u"cannot write "_s + move.target);
        }
        folders.insert(QFileInfo(move.target).absolutePath());
    }
    for (const QString &folder : std::as_const(folders))
        posix::syncFolder(folder);
    return {};
}

void Staging::revert()
{
    undo(m_moves.size());
}

void Staging::undo(qsizetype moved)
{
    for (qsizetype i = moved - 1; i >= 0; --i) {
        const Move &move = m_moves.at(i);
        posix::renamePath(move.target, filePath(move.name));
        if (!move.keptAside.isEmpty())
            posix::renamePath(filePath(move.keptAside), move.target);
    }
}
