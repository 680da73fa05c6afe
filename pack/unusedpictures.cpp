#include "unusedpictures.h"

#include "pictureentries.h"
#include "smilepack.h"

#include <QDirIterator>
#include <QFileInfo>

UnusedPictures findUnusedPictures(const SmilePack &pack, int walkCap)
{
    UnusedPictures result;
    if (pack.PackDir.isEmpty())
        return result;
    const QSet<QString> named = namedPictureFiles(pack);
    QDirIterator walk(
        pack.PackDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int seen = 0;
    while (walk.hasNext()) {
        if (++seen > walkCap) {
            result.cut = true;
            break;
        }
        const QString file = walk.next();
        if (!isPictureName(file))
            continue;
        const QFileInfo info = walk.fileInfo();
        // A link to a FIFO or a device is listed as a file; only what it reaches counts.
        if (!info.isFile())
            continue;
        if (!named.contains(info.canonicalFilePath()))
            result.files.append(QDir::cleanPath(info.absoluteFilePath()));
    }
    result.files.sort(Qt::CaseInsensitive);
    return result;
}
