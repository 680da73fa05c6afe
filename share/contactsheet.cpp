// SPDX-License-Identifier: GPL-3.0-or-later
#include "contactsheet.h"

#include "filebytes.h"
#include "outputcheck.h"
#include "picturefault.h"
#include "sheetpicture.h"
#include "smilepack.h"
#include "staging.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {

PackError naming(const QString &path, PackError error)
{
    if (error)
        error.description = path + u": "_s + error.description;
    return error;
}

bool isPageName(const QString &outPath)
{
    return outPath.endsWith(u".html"_s, Qt::CaseInsensitive)
        || outPath.endsWith(u".htm"_s, Qt::CaseInsensitive);
}

// "OUT-N.png" beside OUT.png, N counted from 1.
QString imageName(const QString &outPath, qsizetype index)
{
    return QFileInfo(outPath).completeBaseName() + u'-' + QString::number(index + 1) + u".png"_s;
}

// The files a sheet of count images writes.
QStringList sheetNames(const QString &outPath, qsizetype count)
{
    if (count <= 1)
        return { outPath };
    QStringList names;
    const QDir folder = QFileInfo(outPath).absoluteDir();
    for (qsizetype i = 0; i < count; ++i)
        names.append(folder.filePath(imageName(outPath, i)));
    return names;
}

PackError writeImages(const QString &outPath, const QList<QByteArray> &images, SheetReport *report)
{
    const QString folder = QFileInfo(outPath).absolutePath();
    Staging staging(folder, u"sheet");
    if (report)
        report->leftAlone.append(staging.leftAlone());
    if (staging.error())
        return staging.error();
    QStringList names;
    for (qsizetype i = 0; i < images.size(); ++i) {
        names.append(imageName(outPath, i));
        if (PackError error = staging.write(names.last(), images[i]))
            return error;
        staging.plan(names.last(), QDir(folder).filePath(names.last()));
    }
    if (PackError error = staging.place())
        return error;
    if (report) {
        for (const QString &name : names)
            report->written.append(QDir(folder).filePath(name));
    }
    return {};
}

} // namespace

QString sheetProblemText(const SheetProblem &problem)
{
    using Kind = SheetProblem::Kind;
    switch (problem.kind) {
    case Kind::Missing:
        return pictureFaultText(PictureFault::Missing, problem.path);
    case Kind::NotRegularFile:
        return pictureFaultText(PictureFault::NotRegularFile, problem.path);
    case Kind::Outside:
        return pictureFaultText(PictureFault::OutsideFolder, problem.path);
    case Kind::FileTooLarge:
        return u"picture file too large to show: "_s + problem.path;
    case Kind::TooLarge:
        return u"picture too large to show (%1 x %2 pixels, at most %3 x %3): "_s
                   .arg(problem.size.width())
                   .arg(problem.size.height())
                   .arg(SheetPictureCaps::MaxSide)
            + problem.path;
    case Kind::NotPicture:
        return u"not a PNG, GIF, JPEG or BMP picture: "_s + problem.path;
    case Kind::Unreadable:
        return u"picture does not read ("_s + problem.reason + u"): "_s + problem.path;
    case Kind::PastBudget:
        return u"picture not drawn, the sheet's pictures came to %1 megapixels: "_s.arg(
                   SheetPictureCaps::MaxPixelsInAll >> 20)
            + problem.path;
    case Kind::PastPageBudget:
        return u"picture not embedded, the page holds its %1 MiB of pictures: "_s.arg(
                   SheetPictureCaps::PageMaxBytesInAll >> 20)
            + problem.path;
    }
    return {};
}

void limitPictureMemory()
{
    // A picture of the cap's sides takes 4 MiB as decoded; the rest is room for a reader's
    // own buffers.
    constexpr int Mib = 32;
    if (QImageReader::allocationLimit() == 0 || QImageReader::allocationLimit() > Mib)
        QImageReader::setAllocationLimit(Mib);
}

bool isSheetName(const QString &outPath)
{
    return isPageName(outPath) || outPath.endsWith(u".png"_s, Qt::CaseInsensitive);
}

PackError writeSheet(
    const SmilePack &pack, const QString &outPath, const SheetOptions &options, SheetReport *report)
{
    QStringList *written = report ? &report->written : nullptr;
    QList<SheetProblem> *problems = report ? &report->problems : nullptr;
    const auto cancelled = [&options] {
        return options.cancel && options.cancel->load();
    };
    if (PackError error = outputFault(outPath, pack.PackFile))
        return error;
    if (isPageName(outPath)) {
        if (PackError error = overwritesPack({ outPath }, pack))
            return error;
        const QByteArray page = sheetPage(pack, options, problems);
        if (cancelled())
            return { ErrorNumber::Cancelled, {} };
        if (PackError error = naming(outPath, writeWholeFile(outPath, page)))
            return error;
    } else {
        const QList<QByteArray> images = sheetImages(pack, options, problems);
        if (cancelled())
            return { ErrorNumber::Cancelled, {} };
        for (const QByteArray &image : images) {
            if (image.isEmpty())
                return { ErrorNumber::OutOfMemory,
                    outPath + u": the sheet does not fit in memory"_s };
        }
        if (PackError error = overwritesPack(sheetNames(outPath, images.size()), pack))
            return error;
        if (images.size() > 1)
            return writeImages(outPath, images, report);
        if (PackError error = naming(outPath, writeWholeFile(outPath, images.constFirst())))
            return error;
    }
    if (written)
        written->append(outPath);
    return {};
}
