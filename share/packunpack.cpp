// SPDX-License-Identifier: GPL-3.0-or-later
#include "packunpack.h"

#include "packreader.h"
#include "smilepack.h"
#include "staging.h"
#include "systemfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

UnpackResult failed(int number, const QString &message)
{
    UnpackResult result;
    result.error = { number, message };
    return result;
}

// The packs of an unpacked archive, relative to its root: at the top, or in its one folder.
QStringList packsIn(const QString &root)
{
    const QDir top(root);
    const QStringList filter { u"*.asl"_s };
    const QDir::Filters files = QDir::Files | QDir::Hidden;
    QStringList found = top.entryList(filter, files, QDir::Name | QDir::IgnoreCase);
    const QStringList folders = top.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (found.isEmpty() && folders.size() == 1) {
        for (const QString &name :
            QDir(top.filePath(folders.first())).entryList(filter, files, QDir::Name))
            found.append(folders.first() + u'/' + name);
    }
    return found;
}

QString picked(const QStringList &packs, const QString &packName)
{
    for (const QString &pack : packs) {
        if (pack == packName || QFileInfo(pack).fileName() == packName)
            return pack;
    }
    return {};
}

// The code page that a pack's names fit: the one in which the pictures its entries name are
// found in the archive, each below the pack's own folder, in any letter case as the look-up
// takes them. The packs looked at are the ones unpack looks for: at the top or one folder down.
NameFit packNameFit()
{
    NameFit fit;
    fit.wants = [](QByteArrayView stored) {
        return stored.size() > 4 && stored.count('/') <= 1
            && QLatin1StringView(stored.last(4)).compare(".asl"_L1, Qt::CaseInsensitive) == 0;
    };
    // Read once, asked for each code page.
    auto paths = std::make_shared<QHash<qsizetype, QStringList>>();
    fit.found = [paths](const QStringList &names, const QHash<qsizetype, QByteArray> &contents) {
        QSet<QString> there;
        there.reserve(names.size());
        for (const QString &name : names)
            there.insert(name.toCaseFolded());
        qsizetype found = 0;
        for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
            if (!paths->contains(it.key())) {
                SmilePack pack;
                readPackBytes(it.value(), pack);
                QStringList named;
                for (const SmileItem &item : std::as_const(pack.Items))
                    named.append(QString(item.Path).replace(u'\\', u'/').toCaseFolded());
                paths->insert(it.key(), named);
            }
            const QString &packName = names.at(it.key());
            const QString folder = packName.first(packName.lastIndexOf(u'/') + 1).toCaseFolded();
            for (const QString &path : paths->value(it.key()))
                found += !path.isEmpty() && there.contains(folder + path);
        }
        return found;
    };
    return fit;
}

} // namespace

bool isPackArchiveName(const QString &fileName)
{
    for (const QLatin1StringView ending : { ".zip"_L1, ".tar.gz"_L1, ".tgz"_L1 }) {
        if (fileName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

UnpackResult unpackPack(const QString &archivePath, const QString &dir, const QString &packName,
    const ArchiveLimits &limits, const UnpackCheck &check)
{
    const QFileInfo archive(archivePath);
    if (!archive.exists())
        return failed(ErrorNumber::FileNotFound, archivePath + u": file not found"_s);
    // A FIFO or a device would block the reader or feed it without end.
    if (!archive.isFile())
        return failed(ErrorNumber::FileAccess, archivePath + u": not a regular file"_s);

    const QFileInfo target(QDir(dir).absolutePath());
    bool madeTarget = false;
    if (!target.exists() && !target.isSymLink()) {
        if (!QFileInfo(target.absolutePath()).isDir())
            return failed(
                ErrorNumber::PathNotFound, target.absolutePath() + u": folder not found"_s);
        // Another unpack into the same folder may have made it meanwhile.
        madeTarget = QDir().mkdir(target.filePath());
        if (!madeTarget && !SystemFiles::isFolderNoFollow(target.filePath()))
            return failed(ErrorNumber::FileAccess, dir + u": cannot make the folder"_s);
    } else if (!target.isDir()) {
        return failed(ErrorNumber::FileAccess, dir + u": not a folder"_s);
    }

    UnpackResult result;
    {
        // Unpacked below the staging folder, apart from its own files.
        Staging staging(target.filePath(), u"unpack");
        const QString files = staging.filePath(u"files"_s);
        result.leftAlone = staging.leftAlone();
        if (staging.error()) {
            result.error = staging.error();
        } else if (PackError error = staging.makeFolder(u"files"_s)) {
            result.error = error;
        } else if (PackError error
            = extractThemeArchive(archivePath, files, limits, packNameFit())) {
            result.error = error;
        } else {
            const QStringList packs = packsIn(files);
            QString pack = packs.size() == 1 ? packs.first() : picked(packs, packName);
            if (!packName.isEmpty() && picked(packs, packName).isEmpty()) {
                result.error = { ErrorNumber::FileNotFound,
                    archive.fileName() + u": holds no pack \"%1\""_s.arg(packName) };
                result.noPack = true;
            } else if (packs.isEmpty()) {
                result.error = { ErrorNumber::FileNotFound,
                    archive.fileName()
                        + u": holds no pack (.asl at its top or in one top folder)"_s };
                result.noPack = true;
            } else if (pack.isEmpty()) {
                result.error = { ErrorNumber::FileAccess,
                    archive.fileName() + u": holds several packs (%1)"_s.arg(packs.join(u", "_s)) };
                result.packs = packs;
            } else if (PackError refused = check ? check(files + u'/' + pack) : PackError {}) {
                result.error = refused;
                result.packRefused = true;
            } else {
                const QStringList names = QDir(files).entryList(
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
                for (const QString &name : names)
                    staging.plan(u"files/"_s + name, QDir(target.filePath()).filePath(name),
                        Staging::Taken::Refuse);
                result.error = staging.place();
            }
            if (!result.error)
                result.packFile = QDir(target.filePath()).filePath(pack);
        }
    }
    if (result.error && madeTarget)
        QDir().rmdir(target.filePath());
    return result;
}
