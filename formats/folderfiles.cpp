// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfiles.h"

#include "emojinames.h"
#include "theme.h"
#include "themewarning.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>

using namespace Qt::StringLiterals;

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

bool readPicturesByName(const QString &folder, qint64 maxFiles, const QString &format,
    const std::function<FolderPick(const QString &file)> &pick, const QString &none, Theme &theme,
    QString &error)
{
    QStringList files;
    if (!listFilesBelow(folder, maxFiles, files)) {
        error = u"more than %1 files"_s.arg(maxFiles);
        return false;
    }
    QSet<QString> taken;
    QStringList skipped;
    for (const QString &file : std::as_const(files)) {
        const FolderPick picked = pick(file);
        if (picked.kind == FolderPick::Kind::Ignored)
            continue;
        if (picked.kind == FolderPick::Kind::Skipped
            || (!picked.key.isEmpty() && taken.contains(picked.key))) {
            skipped.append(file);
            continue;
        }
        if (!picked.key.isEmpty())
            taken.insert(picked.key);
        theme.entries.append({ file, { codeOfName(picked.name) }, false, picked.name, QString() });
    }
    if (!skipped.isEmpty())
        theme.readNotes.append(ThemeWarning::listing(ThemeWarning::Kind::RecordsSkipped, format,
            { QString::number(skipped.size()) }, skipped));
    if (theme.entries.isEmpty()) {
        error = none;
        return false;
    }
    return true;
}
