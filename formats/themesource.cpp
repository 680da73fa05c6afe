// SPDX-License-Identifier: GPL-3.0-or-later
#include "themesource.h"

#include "filebytes.h"
#include "formatregistry.h"
#include "staging.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct Located
{
    const ThemeFormat *format = nullptr;
    QString folder;
    QString index; // the index file's name in folder; empty for a format without one
    bool bare = false;
};

// The format in folder: forced, or the first whose index it holds, else the one that reads a
// bare folder when the folder holds no index at all.
Located indexIn(const QString &folder, const ThemeFormat *forced)
{
    if (forced) {
        const QString index = forced->indexFileIn(folder);
        if (index.isEmpty() && !forced->indexPattern().isEmpty())
            return {};
        return { forced, folder, index };
    }
    for (const ThemeFormat *format : themeFormats()) {
        if (const QString index = format->indexFileIn(folder); !index.isEmpty())
            return { format, folder, index };
    }
    return {};
}

const ThemeFormat *bareFolderFormat()
{
    for (const ThemeFormat *format : themeFormats()) {
        if (format->readsBareFolder())
            return format;
    }
    return nullptr;
}

// The theme's folder: the folder itself, or the one folder an archive's top holds.
Located locateIn(const QString &folder, const ThemeFormat *forced)
{
    if (Located found = indexIn(folder, forced); found.format)
        return found;
    const QStringList subfolders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (subfolders.size() == 1) {
        if (Located found = indexIn(QDir(folder).filePath(subfolders.first()), forced);
            found.format)
            return found;
    }
    if (forced)
        return { forced, folder, {}, false };
    if (const ThemeFormat *bare = bareFolderFormat())
        return { bare, folder, {}, true };
    return {};
}

// The format whose index file the file is, by its name.
const ThemeFormat *formatOfIndex(const QString &fileName, const ThemeFormat *forced)
{
    if (forced)
        return forced->isIndexFile(fileName) ? forced : nullptr;
    for (const ThemeFormat *format : themeFormats()) {
        if (format->isIndexFile(fileName))
            return format;
    }
    return nullptr;
}

QString indexFileNames()
{
    QStringList names;
    for (const ThemeFormat *format : themeFormats()) {
        if (!format->indexPattern().isEmpty())
            names.append(format->indexPattern().split(u' '));
    }
    return names.join(u", "_s);
}

QString archiveBaseName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    for (const QLatin1StringView suffix : { ".tar.gz"_L1, ".tgz"_L1, ".zip"_L1, ".jisp"_L1 }) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.chopped(suffix.size());
    }
    return QFileInfo(path).completeBaseName();
}

} // namespace

PackError findTheme(const QString &source, Staging &staging, const ArchiveLimits &limits,
    FoundTheme &found, const ThemeFormat *forced)
{
    const QFileInfo info(source);
    if (!info.exists())
        return { ErrorNumber::FileNotFound, source + u": file not found"_s };
    // A FIFO or a device would block the reading for ever, or feed it without end.
    if (!info.isDir() && !info.isFile())
        return { ErrorNumber::FileAccess, source + u": not a regular file or folder"_s };
    QString searched;
    if (info.isDir()) {
        searched = info.canonicalFilePath();
        found.fallbackName = info.fileName();
    } else if (const ThemeFormat *format = formatOfIndex(info.fileName(), forced)) {
        // The index file named is the one read, whatever else its folder holds.
        found.format = format;
        found.folder = info.canonicalPath();
        found.indexPath = QDir(found.folder).filePath(info.fileName());
        found.fallbackName = QFileInfo(found.folder).fileName();
    } else if (looksLikeArchive(source)) {
        if (PackError error = staging.makeFolder(u"unpacked"_s))
            return error;
        if (PackError error = extractThemeArchive(source, staging.filePath(u"unpacked"_s), limits))
            return error;
        searched = QFileInfo(staging.filePath(u"unpacked"_s)).canonicalFilePath();
        found.fallbackName = archiveBaseName(source);
        found.fromArchive = true;
    } else {
        return { ErrorNumber::FileAccess,
            source
                + u": not a theme (a theme folder, its index file (%1) or a package)"_s.arg(
                    indexFileNames()) };
    }
    if (!found.format) {
        const Located theme = locateIn(searched, forced);
        if (!theme.format)
            return { ErrorNumber::FileAccess,
                source + u": no theme found (none of %1)"_s.arg(indexFileNames()) };
        found.format = theme.format;
        found.bare = theme.bare;
        found.folder = QFileInfo(theme.folder).canonicalFilePath();
        if (theme.folder != searched)
            found.fallbackName = QFileInfo(theme.folder).fileName();
        if (!theme.index.isEmpty())
            found.indexPath = QDir(found.folder).filePath(theme.index);
    }
    return {};
}

PackError readIndex(
    const FoundTheme &found, const QString &source, const ArchiveLimits &limits, Theme &read)
{
    if (found.indexPath.isEmpty()) {
        QString why;
        if (!found.format->readFolder(found.folder, limits.maxEntries, read, why)) {
            if (found.bare)
                why = u"no theme found (none of %1, nor pictures)"_s.arg(indexFileNames());
            return { ErrorNumber::FileAccess, QFileInfo(source).fileName() + u": "_s + why };
        }
        if (read.name.isEmpty())
            read.name = found.format->nameFromFolder(found.fallbackName);
        return {};
    }
    if (QFileInfo(found.indexPath).size() > MaxIndexBytes)
        return { ErrorNumber::OutOfMemory,
            found.indexPath + u": larger than %1 bytes"_s.arg(MaxIndexBytes) };
    QByteArray bytes;
    if (PackError error = readWholeFile(found.indexPath, bytes))
        return { error.number, found.indexPath + u": cannot read"_s };
    QString why;
    if (!found.format->read(bytes, read, why))
        return { ErrorNumber::FileAccess,
            QFileInfo(source).fileName() + u": "_s + QFileInfo(found.indexPath).fileName() + u": "_s
                + why };
    if (read.name.isEmpty())
        read.name = found.format->nameFromFolder(found.fallbackName);
    return {};
}
