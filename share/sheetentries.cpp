#include "sheetentries.h"

#include "picturelookup.h"
#include "smilepack.h"

using namespace Qt::StringLiterals;

QList<SheetEntry> sheetEntries(const SmilePack &pack, bool withHidden)
{
    QList<SheetEntry> entries;
    entries.reserve(pack.Items.size());
    FolderListings listings;
    for (const SmileItem &item : pack.Items) {
        if (item.Hidden && !withHidden)
            continue;
        const PictureLookup picture = item.Path.isEmpty()
            ? PictureLookup {}
            : lookUpPicture(pack.PackDir, item.Path, &listings);
        entries.append({ &item, picture.fileName });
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
