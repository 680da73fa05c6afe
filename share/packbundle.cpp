#include "packbundle.h"

#include "outputcheck.h"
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

ArchiveKind kindFor(const QString &outPath)
{
    return outPath.endsWith(u".tar.gz"_s, Qt::CaseInsensitive)
            || outPath.endsWith(u".tgz"_s, Qt::CaseInsensitive)
        ? ArchiveKind::TarGz
        : ArchiveKind::Zip;
}

// The pack file's name without its ending; a name that leaves nothing or only dots (".asl",
// "...asl") still gets a folder of its own, never "." or "..".
QString topFolderOf(const QFileInfo &packInfo)
{
    const QString base = packInfo.completeBaseName();
    const bool dotsOnly
        = std::all_of(base.cbegin(), base.cend(), [](QChar c) { return c == u'.'; });
    return dotsOnly ? u"pack"_s : base;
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
    if ((result.error = outputFault(outPath, packPath)))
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
    result.error = writeThemeArchive(outPath, kindFor(outPath), topFolderOf(packInfo), members,
        packInfo.lastModified().toSecsSinceEpoch());
    return result;
}
