// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfiles.h"

#include <QDir>
#include <QDirIterator>

bool listFilesBelow(const QString &folder, qint64 maxFiles, QStringList &files)
{
    files.clear();
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isFile())
            continue;
        if (files.size() >= maxFiles) {
            files.clear();
            return false;
        }
        files.append(root.relativeFilePath(path));
    }
    files.sort();
    return true;
}
