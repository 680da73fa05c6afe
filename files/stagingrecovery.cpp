// SPDX-License-Identifier: GPL-3.0-or-later
#include "stagingrecovery.h"

#include "filebytes.h"
#include "systemfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace StagingRecovery {

namespace {

// A journal names each move twice and a theme holds at most a few tens of thousands.
constexpr qint64 MaxJournalBytes = qint64(64) << 20;

// A name that is ours: ".grinwright-" then a word then "-" and six characters.
bool isStagingName(const QString &name)
{
    if (!name.startsWith(Prefix))
        return false;
    const qsizetype dash = name.lastIndexOf(u'-');
    return dash > Prefix.size() && name.size() - dash - 1 == 6;
}

// A path below a folder as a journal may name it: relative, no ".", ".." or empty part.
bool isPlainRelative(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    for (const QStringView part : QStringView(path).split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

// Every folder between root and path's last part is a real folder: no link on the way.
bool noLinkBelow(const QString &root, const QString &relative)
{
    qsizetype slash = relative.indexOf(u'/');
    while (slash >= 0) {
        if (!SystemFiles::lookNoFollow(root + u'/' + relative.first(slash)).isFolder)
            return false;
        slash = relative.indexOf(u'/', slash + 1);
    }
    return true;
}

bool isKeptName(const QString &name)
{
    if (!name.startsWith(u"kept-"_s) || name.size() == 5)
        return false;
    for (const QChar c : QStringView(name).sliced(5)) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

void removeAll(const QString &path)
{
    if (SystemFiles::isFolderNoFollow(path))
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

struct JournalMove
{
    QString staged; // full paths
    QString target;
    QString kept; // empty when nothing was replaced
    QString id;
};

// The moves a dead run's journal names, each checked to lie in its own staging folder or in
// the folder that holds it, before any of them is undone. Empty reason when they pass.
QString readJournal(const QString &parent, const QString &folder, QList<JournalMove> &moves)
{
    const QString path = folder + u'/' + JournalName;
    const SystemFiles::Node node = SystemFiles::lookNoFollow(path);
    if (!node.exists)
        return {}; // nothing was moved yet
    if (!node.isPlainFile || !node.ours || node.links != 1)
        return u"its journal is not a file of ours"_s;
    QByteArray bytes;
    if (readWholeFile(path, bytes, MaxJournalBytes))
        return u"its journal cannot be read"_s;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isArray())
        return u"its journal is not one of ours"_s;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        const QJsonObject move = value.toObject();
        const QString name = move.value(u"name"_s).toString();
        const QString target = move.value(u"target"_s).toString();
        const QString kept = move.value(u"kept"_s).toString();
        const QString id = move.value(u"id"_s).toString();
        if (!isPlainRelative(name) || !noLinkBelow(folder, name))
            return u"its journal names \"%1\", not a name in its own folder"_s.arg(name);
        if (!isPlainRelative(target) || !noLinkBelow(parent, target))
            return u"its journal names \"%1\", not a path inside %2"_s.arg(target, parent);
        if (!kept.isEmpty() && !isKeptName(kept))
            return u"its journal names \"%1\", not a file it set aside"_s.arg(kept);
        if (id.isEmpty())
            return u"its journal does not say what it moved"_s;
        moves.append({ folder + u'/' + name, parent + u'/' + target,
            kept.isEmpty() ? QString() : folder + u'/' + kept, id });
    }
    return {};
}

// Undoes what a dead run moved, unless its last move was made: then its new state is whole.
// Only what the run itself moved in is taken back (the same file, by its identity), and a
// file it set aside never replaces anything. Empty reason when done.
QString recover(const QString &parent, const QString &folder)
{
    QList<JournalMove> moves;
    if (QString why = readJournal(parent, folder, moves); !why.isEmpty())
        return why;
    if (moves.isEmpty() || !SystemFiles::existsNoFollow(moves.last().staged))
        return {};
    for (const JournalMove &move : std::as_const(moves)) {
        const SystemFiles::Node target = SystemFiles::lookNoFollow(move.target);
        if (target.exists && !SystemFiles::existsNoFollow(move.staged) && target.id != move.id)
            return u"%1 is not what it moved there"_s.arg(move.target);
        if (!move.kept.isEmpty() && SystemFiles::existsNoFollow(move.kept)
            && !SystemFiles::isPlainFile(move.kept))
            return u"what it set aside for %1 is not a file"_s.arg(move.target);
    }
    for (qsizetype i = moves.size() - 1; i >= 0; --i) {
        const JournalMove &move = moves.at(i);
        if (!SystemFiles::existsNoFollow(move.staged)
            && SystemFiles::lookNoFollow(move.target).id == move.id) {
            if (const int error = SystemFiles::renamePath(move.target, move.staged))
                return u"%1 cannot be taken back: %2"_s.arg(
                    move.target, SystemFiles::errorText(error));
        }
        if (!move.kept.isEmpty() && SystemFiles::existsNoFollow(move.kept)) {
            if (const int error = SystemFiles::renameToNew(move.kept, move.target))
                return u"%1 cannot be put back: %2"_s.arg(
                    move.target, SystemFiles::errorText(error));
        }
    }
    return {};
}

// A folder of ours without a lock: its run died before it held one, so nothing but the lock
// it was making can be in it. Anything else in it is not ours and stays.
bool removeUnlocked(const QString &folder)
{
    const QString fresh = folder + u"/lock.new"_s;
    if (SystemFiles::isPlainFile(fresh) && SystemFiles::lookNoFollow(fresh).ours)
        QFile::remove(fresh);
    return QDir().rmdir(folder);
}

} // namespace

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

void cleanLeftovers(const QString &parent, QStringList &leftAlone)
{
    const QStringList names = QDir(parent).entryList(
        {}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int folderLock = -2; // taken once, at the first folder that has no lock
    for (const QString &name : names) {
        if (!isStagingName(name))
            continue;
        const QString folder = parent + u'/' + name;
        const SystemFiles::Node node = SystemFiles::lookNoFollow(folder);
        if (!node.exists)
            continue; // removed by another run meanwhile
        if (!node.isFolder || !node.ours) {
            leftAlone.append(folder + u": left alone: not a staging folder of ours"_s);
            continue;
        }
        const QString lockPath = folder + u'/' + LockName;
        const SystemFiles::Node lockNode = SystemFiles::lookNoFollow(lockPath);
        if (!lockNode.exists) {
            // Runs that stage here hold the folder's lock, shared, until their lock has its
            // name: with it held exclusively, a folder without one is a dead run's.
            if (folderLock == -2)
                folderLock = SystemFiles::lockFolder(parent, true);
            if (folderLock >= 0 && !SystemFiles::existsNoFollow(lockPath) && !removeUnlocked(folder)
                && SystemFiles::existsNoFollow(folder))
                leftAlone.append(folder + u": left alone: it holds files but no lock"_s);
            continue;
        }
        if (!lockNode.isPlainFile || !lockNode.ours || lockNode.links != 1) {
            // A run that is done removes its lock while others look (a lock caught being
            // unlinked shows no link): only a lock that stays is reported.
            if (SystemFiles::existsNoFollow(lockPath))
                leftAlone.append(folder + u": left alone: its lock is not one of ours"_s);
            continue;
        }
        int lock = -1;
        if (!SystemFiles::lockOwnerGone(lockPath, lock))
            continue; // its run is alive
        // Another run may have removed the folder meanwhile, and with it the lock just taken.
        if (SystemFiles::isSameFile(lock, lockPath)) {
            if (const QString why = recover(parent, folder); why.isEmpty())
                removeStaging(folder);
            else
                leftAlone.append(folder + u": left alone: "_s + why);
        }
        SystemFiles::releaseLock(lock);
    }
    SystemFiles::releaseLock(folderLock);
}

} // namespace StagingRecovery
