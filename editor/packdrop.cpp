#include "packdrop.h"

#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

QString droppedPackFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    // The window holds one pack: a drop of several files is not a choice between them.
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return QString();
    const QString fileName = urls.constFirst().toLocalFile();
    return fileName.endsWith(u".asl"_s, Qt::CaseInsensitive) ? fileName : QString();
}
