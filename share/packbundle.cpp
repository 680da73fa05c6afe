// SPDX-License-Identifier: GPL-3.0-or-later
#include "packbundle.h"

#include "outputcheck.h"
#include "packreader.h"
#include "picturefault.h"
#include "picturelookup.h"
#include "smilepack.h"
#include "themearchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Any other ending, even a plain .tar or none, gives a zip.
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

struct Named
{
    int line = 0; // counted from 1; 0 for the pack file itself
    int entry = 0; // the first entry naming it
    QString path; // as the entry gives it
};

// Members unpack would refuse, as problems of the pack: one line each, the whole once.
struct Refusals
{
    const QString &packPath;
    const QHash<QString, Named> &taken;
    BundleResult &result;
    bool totalSaid = false;

    bool add(const QString &member, const ArchiveRefusal &refused)
    {
        if (!refused)
            return true;
        const bool whole = refused.kind == ArchiveRefusal::Kind::TotalTooLarge
            || refused.kind == ArchiveRefusal::Kind::TooMany;
        if (whole && totalSaid)
            return false;
        totalSaid = totalSaid || whole;
        const Named named = whole ? Named {} : taken.value(member);
        const QString where = named.line > 0 ? u"%1:%2"_s.arg(packPath).arg(named.line) : packPath;
        result.problems.append(u"%1: %2, which unpack refuses"_s.arg(where, refused.text));
        result.faults.append({ named.line, named.entry, PictureFault::None,
            named.path.isEmpty() ? member : named.path, refused.kind });
        return false;
    }
};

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
    // By member name: the entry that named it first, for the lines of what unpack would refuse.
    QHash<QString, Named> taken { { packInfo.fileName(), {} } };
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
            taken.insert(name, { item.sourceLine + 1, int(k), item.Path });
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
    const QString top = topFolderOf(packInfo);
    // What unpack would refuse is not written: the names first, the sizes as each file opens.
    ArchiveTally tally;
    Refusals refusals { packPath, taken, result };
    refusals.add(top + u'/', tally.takeName(top + u'/', true));
    for (const ArchiveMember &member : std::as_const(members))
        refusals.add(member.first, tally.takeName(top + u'/' + member.first, false));
    if (!result.problems.isEmpty())
        return result;
    const PackError written = writeThemeArchive(outPath, kindFor(outPath), top, members,
        packInfo.lastModified().toSecsSinceEpoch(), [&](qsizetype index, qint64 size) {
            const QString &name = members.at(index).first;
            return refusals.add(name, tally.takeBytes(top + u'/' + name, size, size));
        });
    if (result.problems.isEmpty())
        result.error = written;
    return result;
}
