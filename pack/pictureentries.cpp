// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureentries.h"

#include "picturelookup.h"
#include "readsback.h"
#include "smilepack.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString packPicturePath(const QString &packDir, const QString &fileName)
{
    // Only a leading pack folder is dropped: file systems here may ignore letter case too.
    if (!packDir.isEmpty() && fileName.startsWith(packDir, Qt::CaseInsensitive))
        return fileName.mid(packDir.size()).replace(u'/', u'\\');
    return fileName;
}

QString pictureCode(const QString &fileName)
{
    QString name = QFileInfo(fileName).completeBaseName();
    // A code holds no space: chat splits the smiley texts at spaces.
    name.replace(u' ', u'_');
    return u':' + name + u':';
}

bool isPictureName(const QString &fileName)
{
    for (QLatin1StringView ending : { ".gif"_L1, ".png"_L1, ".jpg"_L1, ".jpeg"_L1, ".bmp"_L1 }) {
        if (fileName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QSet<QString> namedPictureFiles(const SmilePack &pack)
{
    QSet<QString> named;
    FolderListings listings;
    const qsizetype count = pack.entriesInUse();
    named.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &path = pack.Items.at(i).Path;
        // An empty name or one ending in a separator names a folder, never a picture; the
        // look-up would list that folder for each such entry.
        if (path.trimmed().isEmpty() || path.endsWith(u'\\') || path.endsWith(u'/'))
            continue;
        const PictureLookup lookup = lookUpPicture(pack.PackDir, path, &listings);
        if (!lookup.fileName.isEmpty())
            named.insert(QFileInfo(lookup.fileName).canonicalFilePath());
    }
    return named;
}

PictureAddition newPictureEntries(const SmilePack &pack, const QStringList &files)
{
    PictureAddition result;
    result.firstNew = pack.Count;
    QSet<QString> named = namedPictureFiles(pack);
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (!info.isFile()) {
            result.notFiles.append(file);
            continue;
        }
        const QString canonical = info.canonicalFilePath();
        if (named.contains(canonical)) {
            result.skipped.append(file);
            continue;
        }
        // A crafted name must not end the entry's line or its field.
        const QString path
            = packPicturePath(pack.PackDir, QDir::cleanPath(info.absoluteFilePath()));
        const QString code = pictureCode(file);
        ReadBackFault fault = readBackFault(EntryField::Path, path);
        if (fault == ReadBackFault::None)
            fault = readBackFault(EntryField::Smiles, code);
        if (fault != ReadBackFault::None) {
            result.unreadable.append({ file, describe(fault) });
            continue;
        }
        if (pack.Count + result.entries.size() >= SmilePack::MaxCount) {
            result.refused.append(file);
            continue;
        }
        named.insert(canonical);
        SmileItem item;
        item.Path = path;
        item.Value = u"0"_s;
        item.Smiles = code;
        item.PasteSmile = code;
        item.changed = true;
        result.entries.append(item);
        result.added.append(file);
    }
    return result;
}

PictureAddition appendPictureEntries(SmilePack &pack, const QStringList &files)
{
    const PictureAddition result = newPictureEntries(pack, files);
    for (const SmileItem &item : result.entries)
        pack.insertItem(pack.Count, item);
    return result;
}
