// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smilepack.h"

#include <QDir>
#include <QFile>
#include <QString>

// Pictures of different sizes and bytes, so that a mix-up shows.
inline QString picture(const char *name)
{
    return QStringLiteral(PICTURES "/") + QLatin1StringView(name);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool copyPicture(const char *name, const QString &to)
{
    return writeBytes(to, fileBytes(picture(name)));
}

// Every file below folder, relative, "/" between folders, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDir dir(folder);
    const auto filter
        = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo &info : dir.entryInfoList(filter, QDir::Name)) {
        if (info.isDir() && !info.isSymLink()) {
            for (const QString &below : filesBelow(info.filePath()))
                files.append(info.fileName() + u'/' + below);
            files.append(info.fileName() + u'/');
        } else {
            files.append(info.fileName());
        }
    }
    files.sort();
    return files;
}
