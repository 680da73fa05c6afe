#include "staging.h"

#include "filebytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString Prefix = u".grinwright-staging-"_s;

// ".grinwright-staging-PID-XXXXXX": the run that made it, so that a later run can tell a
// folder still in use from one whose run was killed.
void clearLeftovers(const QString &parent)
{
    const QStringList found = QDir(parent).entryList(
        { Prefix + u'*' }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : found) {
        bool ok = false;
        const qint64 pid = name.mid(Prefix.size()).section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(QDir(parent).filePath(name)).removeRecursively();
    }
}

// syncfs for everything staged at once; fsync for the folder the moves changed.
bool syncFolder(const QString &folder, int (*sync)(int))
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = sync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

StagingFolder::StagingFolder(const QString &parent)
{
    clearLeftovers(parent);
    QTemporaryDir made(QDir(parent).filePath(Prefix + QString::number(::getpid()) + u"-XXXXXX"_s));
    if (!made.isValid()) {
        m_error = { ErrorNumber::FileAccess,
            parent + u": cannot make a folder to stage in: "_s + made.errorString() };
        return;
    }
    made.setAutoRemove(false);
    m_path = made.path();
}

StagingFolder::~StagingFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

PackError StagingFolder::moveIntoPlace(
    const QStringList &names, const QString &targetDir, Taken taken)
{
    const QDir target(targetDir);
    for (const QString &name : names) {
        const QFileInfo there(target.filePath(name));
        const bool replaceable
            = taken == Taken::ReplaceFile && there.isFile() && !there.isSymLink();
        if ((there.exists() || there.isSymLink()) && !replaceable)
            return { ErrorNumber::FileAccess, there.filePath() + u": already exists"_s };
    }
    if (!syncFolder(m_path, ::syncfs))
        return { numberForErrno(errno), m_path + u": cannot sync: "_s + qt_error_string(errno) };
    for (const QString &name : names) {
        const QByteArray from = QFile::encodeName(QDir(m_path).filePath(name));
        const QByteArray to = QFile::encodeName(target.filePath(name));
        // RENAME_NOREPLACE: what appeared meanwhile is never replaced.
        const unsigned flags = taken == Taken::ReplaceFile ? 0 : RENAME_NOREPLACE;
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) != 0)
            return { numberForErrno(errno),
                target.filePath(name) + u": cannot move into place: "_s + qt_error_string(errno) };
    }
    syncFolder(targetDir, ::fsync);
    return {};
}
