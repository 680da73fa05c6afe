#include "contactsheet.h"

#include "filebytes.h"
#include "outputcheck.h"
#include "smilepack.h"
#include "staging.h"

#include <QDir>
#include <QFileInfo>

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

PackError writeImages(const QString &outPath, const QList<QByteArray> &images, QStringList *written)
{
    const QString folder = QFileInfo(outPath).absolutePath();
    Staging staging(folder, u"sheet");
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
    if (written) {
        for (const QString &name : names)
            written->append(QDir(folder).filePath(name));
    }
    return {};
}

} // namespace

bool isSheetName(const QString &outPath)
{
    return isPageName(outPath) || outPath.endsWith(u".png"_s, Qt::CaseInsensitive);
}

PackError writeSheet(const SmilePack &pack, const QString &outPath, const SheetOptions &options,
    QStringList *written)
{
    if (PackError error = outputFault(outPath, pack.PackFile))
        return error;
    if (isPageName(outPath)) {
        if (PackError error = overwritesPack({ outPath }, pack))
            return error;
        if (PackError error = naming(outPath, writeWholeFile(outPath, sheetPage(pack, options))))
            return error;
    } else {
        const QList<QByteArray> images = sheetImages(pack, options);
        if (PackError error = overwritesPack(sheetNames(outPath, images.size()), pack))
            return error;
        if (images.size() > 1)
            return writeImages(outPath, images, written);
        if (PackError error = naming(outPath, writeWholeFile(outPath, images.constFirst())))
            return error;
    }
    if (written)
        written->append(outPath);
    return {};
}
