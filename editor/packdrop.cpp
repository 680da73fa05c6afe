// SPDX-License-Identifier: GPL-3.0-or-later
#include "packdrop.h"

#include "packunpack.h"
#include "pictureentries.h"

#include <QDropEvent>
#include <QFileInfo>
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
    return fileName.endsWith(u".asl"_s, Qt::CaseInsensitive) || isPackArchiveName(fileName)
        ? fileName
        : QString();
}

QStringList droppedPictureFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() > MaxDroppedFiles)
        return {};
    QStringList files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString file = url.toLocalFile();
        // A FIFO, a device or a folder named like a picture is not one; a link counts by what
        // it reaches.
        if (isPictureName(file) && QFileInfo(file).isFile())
            files.append(file);
    }
    return files;
}

PackDropFilter::PackDropFilter(std::function<void(const QString &)> open, QObject *parent)
    : QObject(parent)
    , m_open(std::move(open))
{ }

bool PackDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    const QString fileName = droppedPackFile(drop->mimeData());
    if (fileName.isEmpty())
        return QObject::eventFilter(watched, event);
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        m_open(fileName);
    return true;
}
