#include "packbundle.h"

#include "packreader.h"
#include "picturefault.h"
#include "picturelookup.h"
#include "smilepack.h"
#include "themearchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

PackError outputFault(const QString &outPath)
{
    const QFileInfo out(outPath);
    if (out.isDir())
        return { ErrorNumber::FileAccess, outPath + u": is a folder"_s };
    // Nothing but a regular file is ever replaced: a FIFO or a device stays as it is.
    if ((out.exists() || out.isSymLink()) && !out.isFile())
        return { ErrorNumber::FileAccess, outPath + u": not a regular file"_s };
    if (!QFileInfo(out.absolutePath()).isDir())
        return { ErrorNumber::PathNotFound, out.absolutePath() + u": folder not found"_s };
    return {};
}

ArchiveKind kindFor(const QString &outPath)
{
    return outPath.endsWith(u".tar.gz"_s, Qt::CaseInsensitive)
            || outPath.endsWith(u".tgz"_s, Qt::CaseInsensitive)
        ? ArchiveKind::TarGz
        : ArchiveKind::Zip;
}

} // namespace

BundleResult bundlePack(const QString &packPath, const QString &outPath)
{
    BundleResult result;
    const QFileInfo packInfo(packPath);
    SmilePack pack = packFor(packPath);
    const LoadResult loaded = LoadPack(pack);
    if (loaded.error) {
        result.error = loaded.error;
        if (!result.error.description.startsWith(packPath))
            result.error.description = packPath + u": "_s
                + (loaded.error.description.isEmpty() ? u"cannot be read"_s
                                                      : loaded.error.description);
        return result;
    }
    if ((result.error = outputFault(outPath)))
        return result;

    QList<ArchiveMember> members { { packInfo.fileName(), packInfo.absoluteFilePath() } };
    QSet<QString> taken { packInfo.fileName() };
    const QDir packDir(pack.PackDir);
    FolderListings listings;
    PictureConfinement confinement(pack.PackDir);
    for (qsizetype k = 0; k < pack.Items.size(); ++k) {
        const SmileItem &item = pack.Items.at(k);
        const PictureCheck picture = checkPicture(pack.PackDir, item.Path, &confinement, &listings);
        if (picture.fault == PictureFault::NoName)
            continue;
        if (picture.fault != PictureFault::None) {
            result.faults.append({ item.sourceLine + 1, int(k), picture.fault, item.Path });
            result.problems.append(u"%1:%2: %3"_s.arg(packPath)
                                       .arg(item.sourceLine + 1)
                                       .arg(pictureFaultText(picture.fault, item.Path)));
            continue;
        }
        const QString name = packDir.relativeFilePath(picture.fileName);
        if (!taken.contains(name)) {
            taken.insert(name);
            members.append({ name, picture.fileName });
        }
    }
    // Entries the editor does not hold name pictures that could not be checked.
    result.leftOut = loaded.leftOut;
    if (loaded.leftOut > 0)
        result.problems.append(
            u"%1: %2 entry lines past the %3 a pack holds are not read"_s.arg(packPath)
                .arg(loaded.leftOut)
                .arg(SmilePack::MaxCount));
    if (!result.problems.isEmpty())
        return result;

    std::sort(members.begin(), members.end());
    // The folder takes the pack file's time, so that the same pack gives the same bytes.
    // A pack file named ".asl" alone still gets a folder of its own.
    const QString top
        = packInfo.completeBaseName().isEmpty() ? u"pack"_s : packInfo.completeBaseName();
    result.error = writeThemeArchive(
        outPath, kindFor(outPath), top, members, packInfo.lastModified().toSecsSinceEpoch());
    return result;
}
