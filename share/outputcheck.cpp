// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputcheck.h"

#include "picturelookup.h"
#include "smilepack.h"
#include "systemfiles.h"

#include <QFileInfo>
#include <QList>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using SystemFiles::FileIdentity;

PackError refused(const QString &outPath, const QString &why)
{
    return { ErrorNumber::FileAccess, outPath + u": "_s + why };
}

} // namespace

PackError outputFault(const QString &outPath, const QString &packFile)
{
    const QFileInfo out(outPath);
    if (SystemFiles::isLink(outPath))
        return refused(outPath, u"is a link; only a regular file is replaced"_s);
    if (out.isDir())
        return refused(outPath, u"is a folder"_s);
    // Nothing but a regular file is ever replaced: a FIFO or a device stays as it is.
    if (out.exists() && !out.isFile())
        return refused(outPath, u"not a regular file"_s);
    if (!QFileInfo(out.absolutePath()).isDir())
        return { ErrorNumber::PathNotFound, out.absolutePath() + u": folder not found"_s };
    FileIdentity written, pack;
    if (!packFile.isEmpty() && SystemFiles::identityOf(outPath, written)
        && SystemFiles::identityOf(packFile, pack) && written == pack)
        return refused(outPath, u"is the pack itself"_s);
    return {};
}

PackError overwritesPack(const QStringList &outPaths, const SmilePack &pack)
{
    QList<std::pair<FileIdentity, QString>> existing;
    for (const QString &outPath : outPaths) {
        FileIdentity identity;
        if (SystemFiles::identityOf(outPath, identity))
            existing.append({ identity, outPath });
    }
    if (existing.isEmpty())
        return {};
    const auto clash = [&](const QString &file) -> QString {
        FileIdentity identity;
        if (!SystemFiles::identityOf(file, identity))
            return {};
        for (const auto &[written, outPath] : std::as_const(existing)) {
            if (written == identity)
                return outPath;
        }
        return {};
    };
    if (!pack.PackFile.isEmpty()) {
        if (const QString outPath = clash(pack.PackFile); !outPath.isEmpty())
            return refused(outPath, u"is the pack itself"_s);
    }
    FolderListings listings;
    QSet<QString> asked;
    for (const SmileItem &item : pack.Items) {
        if (item.Path.isEmpty())
            continue;
        const PictureLookup picture = lookUpPicture(pack.PackDir, item.Path, &listings);
        if (!picture.found || picture.fileName.isEmpty() || asked.contains(picture.fileName))
            continue;
        asked.insert(picture.fileName);
        if (const QString outPath = clash(picture.fileName); !outPath.isEmpty())
            return refused(outPath, u"is the picture %1 of the pack"_s.arg(item.Path));
    }
    return {};
}

OutputLoss outputLoss(const QString &outPath, const SmilePack &pack)
{
    if (SystemFiles::isLink(outPath))
        return OutputLoss::LinkTarget;
    return overwritesPack({ outPath }, pack) ? OutputLoss::PacksOwn : OutputLoss::None;
}
