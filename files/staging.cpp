// SPDX-License-Identifier: GPL-3.0-or-later
#include "staging.h"

#include "filebytes.h"
#include "stagingrecovery.h"
#include "systemfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace StagingRecovery;

namespace {

PackError failure(int error, const QString &what)
{
    return { numberForErrno(error, ErrorNumber::PathNotFound),
        u"%1: %2"_s.arg(what, SystemFiles::errorText(error)) };
}

} // namespace

bool onSameFileSystem(const QString &a, const QString &b)
{
    return SystemFiles::sameDevice(a, b);
}

Staging::Staging(const QString &parent, QStringView purpose)
{
    const QString folder = QFileInfo(parent).absoluteFilePath();
    m_root = QFileInfo(folder).canonicalFilePath();
    cleanLeftovers(folder, m_leftAlone);
    // Held until the lock has its name, so that no other run takes the new folder for a
    // dead run's.
    const int folderLock = SystemFiles::lockFolder(folder, false);
    m_path
        = SystemFiles::makeUniqueFolder(folder + u'/' + Prefix + purpose.toString() + u"-XXXXXX"_s);
    if (m_path.isEmpty()) {
        m_error = failure(errno, folder + u": cannot write here"_s);
        SystemFiles::releaseLock(folderLock);
        return;
    }
    m_lock = SystemFiles::takeLock(m_path + u"/lock.new"_s, m_path + u'/' + LockName);
    const int error = errno;
    SystemFiles::releaseLock(folderLock);
    if (m_lock < 0) {
        m_error = failure(error, folder + u": cannot write here"_s);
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
    SystemFiles::releaseLock(m_lock);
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

// The target below the folder that holds the staging folder, through real folders only; empty
// for one elsewhere, which a later run then leaves to the user rather than follow.
QString Staging::belowRoot(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (folder != m_lastFolder) {
        m_lastFolder = folder;
        m_lastRealFolder = QFileInfo(folder).canonicalFilePath();
    }
    if (m_root.isEmpty() || m_lastRealFolder.isEmpty())
        return {};
    if (m_lastRealFolder == m_root)
        return info.fileName();
    if (!m_lastRealFolder.startsWith(m_root + u'/'))
        return {};
    return m_lastRealFolder.sliced(m_root.size() + 1) + u'/' + info.fileName();
}

PackError Staging::writeJournal()
{
    QJsonArray moves;
    for (const Move &move : std::as_const(m_moves))
        moves.append(QJsonObject { { u"name"_s, move.name },
            { u"target"_s, belowRoot(move.target) }, { u"kept"_s, move.keptAside },
            { u"id"_s, SystemFiles::lookNoFollow(filePath(move.name)).id } });
    // Written whole under another name, then renamed: a run killed while writing it leaves
    // only a draft, which says that nothing was moved yet, never a journal no run can read.
    if (PackError error
        = write(JournalDraftName, QJsonDocument(moves).toJson(QJsonDocument::Compact)))
        return error;
    if (const int error
        = SystemFiles::renamePath(filePath(JournalDraftName), filePath(JournalName)))
        return failure(error, filePath(JournalName));
    return {};
}

PackError Staging::place()
{
    if (m_path.isEmpty())
        return m_error;
    for (qsizetype i = 0; i < m_moves.size(); ++i) {
        Move &move = m_moves[i];
        if (!SystemFiles::existsNoFollow(move.target))
            continue;
        if (move.taken == Taken::Refuse)
            return { ErrorNumber::FileAccess, move.target + u": already exists"_s };
        // Only a regular file is ever replaced: never what a link points to, a FIFO or a folder.
        if (!SystemFiles::isPlainFile(move.target))
            return { ErrorNumber::FileAccess, move.target + u": not a regular file"_s };
        move.keptAside = u"kept-"_s + QString::number(i);
    }
    if (PackError error = writeJournal())
        return error;
    if (const int error = SystemFiles::syncFileSystem(m_path))
        return failure(error, m_path);
    QSet<QString> folders;
    for (qsizetype i = 0; i < m_moves.size(); ++i) {
        const Move &move = m_moves.at(i);
        int error = 0;
        if (!move.keptAside.isEmpty())
            error = SystemFiles::renamePath(move.target, filePath(move.keptAside));
        // A target that was free at the check is never replaced: what appeared there
        // meanwhile is someone else's. A file system without the no-replace rename (EINVAL)
        // gets the plain one, as a file to replace does.
        if (!error && (move.taken == Taken::Refuse || move.keptAside.isEmpty())) {
            error = SystemFiles::renameToNew(filePath(move.name), move.target);
            if (error == EINVAL && move.taken != Taken::Refuse)
                error = SystemFiles::renamePath(filePath(move.name), move.target);
        } else if (!error) {
            error = SystemFiles::renamePath(filePath(move.name), move.target);
        }
        if (error) {
            if (!move.keptAside.isEmpty())
                SystemFiles::renamePath(filePath(move.keptAside), move.target);
            undo(i);
            QFile::remove(filePath(JournalName));
            return failure(error, u"cannot write "_s + move.target);
        }
        folders.insert(QFileInfo(move.target).absolutePath());
    }
    for (const QString &folder : std::as_const(folders))
        SystemFiles::syncFolder(folder);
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
        SystemFiles::renamePath(move.target, filePath(move.name));
        if (!move.keptAside.isEmpty())
            SystemFiles::renamePath(filePath(move.keptAside), move.target);
    }
}
