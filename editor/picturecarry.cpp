// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecarry.h"

#include "picturefault.h"
#include "picturelookup.h"
#include "smilepack.h"
#include "staging.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

PicturesLeftBehind picturesLeftBehind(const SmilePack &pack, const QString &newDir)
{
    PicturesLeftBehind left;
    const QString oldDir = pack.PackDir;
    if (oldDir.isEmpty() || !QFileInfo(newDir).isDir())
        return left;
    const QString oldReal = QFileInfo(oldDir).canonicalFilePath();
    if (oldReal.isEmpty() || oldReal == QFileInfo(newDir).canonicalFilePath())
        return left;
    const QDir old(oldDir);
    const QString target = newDir.endsWith(u'/') ? newDir : newDir + u'/';
    FolderListings oldListings;
    FolderListings newListings;
    PictureConfinement confinement(oldDir);
    QSet<QString> taken;
    for (qsizetype i = 0, count = pack.entriesInUse(); i < count; ++i) {
        const QString &path = pack.Items.at(i).Path;
        if (path.isEmpty())
            continue;
        // Missing, outside the folder or no regular file: nothing of it to carry.
        const PictureCheck check = checkPicture(oldDir, path, &confinement, &oldListings);
        if (check.fault != PictureFault::None || check.fileName.isEmpty())
            continue;
        if (lookUpPicture(target, path, &newListings).found)
            continue;
        const QString name = old.relativeFilePath(check.fileName);
        if (name.startsWith(u"../"_s) || QDir::isAbsolutePath(name) || taken.contains(name))
            continue;
        taken.insert(name);
        left.files.append(check.fileName);
        left.names.append(name);
    }
    return left;
}

PackError carryPictures(const PicturesLeftBehind &pictures, const QString &newDir, Staging &staging)
{
    if (staging.error())
        return staging.error();
    const QDir target(newDir);
    // What each picture moves in with: its highest folder the target lacks, or itself.
    QHash<QString, bool> present;
    const auto exists = [&](const QString &name) {
        auto known = present.constFind(name);
        if (known == present.constEnd())
            known = present.insert(name, QFileInfo::exists(target.filePath(name)));
        return *known;
    };
    QStringList moves;
    QSet<QString> planned;
    for (qsizetype i = 0; i < pictures.files.size(); ++i) {
        const QString &name = pictures.names.at(i);
        const qsizetype slash = name.lastIndexOf(u'/');
        if (slash > 0) {
            if (PackError error = staging.makeFolder(name.left(slash)))
                return error;
        }
        if (PackError error = staging.copyIn(pictures.files.at(i), name))
            return error;
        QString unit = name;
        for (qsizetype at = name.indexOf(u'/'); at > 0; at = name.indexOf(u'/', at + 1)) {
            if (!exists(name.left(at))) {
                unit = name.left(at);
                break;
            }
        }
        if (!planned.contains(unit)) {
            planned.insert(unit);
            moves.append(unit);
        }
    }
    for (const QString &unit : std::as_const(moves))
        staging.plan(unit, target.filePath(unit), Staging::Taken::Refuse);
    return staging.place();
}
