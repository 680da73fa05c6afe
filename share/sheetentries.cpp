// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetentries.h"

#include "picturelookup.h"
#include "smilepack.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QList<SheetEntry> sheetEntries(const SmilePack &pack, bool withHidden)
{
    QList<SheetEntry> entries;
    entries.reserve(pack.Items.size());
    FolderListings listings;
    // A sheet is shared as bundle shares the pack: nothing from outside its folder goes in.
    PictureConfinement confinement(pack.PackDir);
    for (qsizetype i = 0; i < pack.Items.size(); ++i) {
        const SmileItem &item = pack.Items.at(i);
        if (item.Hidden && !withHidden)
            continue;
        const PictureCheck picture = checkPicture(pack.PackDir, item.Path, &confinement, &listings);
        const PictureFault fault
            = picture.fault == PictureFault::NoName ? PictureFault::None : picture.fault;
        entries.append({ &item, i, picture.fileName, fault });
    }
    return entries;
}

QString sheetTitle(const SmilePack &pack, const QString &countText, qsizetype count)
{
    QStringList parts;
    for (const QString &part : { pack.Name, pack.Author, pack.Version }) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    parts.append(QString(countText).replace(u"%1"_s, QString::number(count)));
    return parts.join(u" — "_s);
}

SheetProblem sheetProblem(const SheetEntry &entry, SheetProblem::Kind kind)
{
    return { kind, entry.index, entry.item->sourceLine + 1, entry.item->Path, {}, {} };
}

QList<SheetProblem> faultsOf(const QList<SheetEntry> &entries)
{
    QList<SheetProblem> problems;
    for (const SheetEntry &entry : entries) {
        switch (entry.fault) {
        case PictureFault::None:
        case PictureFault::NoName:
            break;
        case PictureFault::Missing:
            problems.append(sheetProblem(entry, SheetProblem::Kind::Missing));
            break;
        case PictureFault::NotRegularFile:
            problems.append(sheetProblem(entry, SheetProblem::Kind::NotRegularFile));
            break;
        case PictureFault::OutsideFolder:
            problems.append(sheetProblem(entry, SheetProblem::Kind::Outside));
            break;
        }
    }
    return problems;
}

QList<SheetProblem> inPackOrder(QList<SheetProblem> problems)
{
    std::stable_sort(problems.begin(), problems.end(),
        [](const SheetProblem &a, const SheetProblem &b) { return a.entry < b.entry; });
    return problems;
}
