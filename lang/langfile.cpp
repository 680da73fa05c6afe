// SPDX-License-Identifier: GPL-3.0-or-later
#include "langfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString langFilePath(const QString &executableDir)
{
    // A root folder already ends in the separator.
    const QString separator = executableDir.endsWith(u'/') ? QString() : u"/"_s;
    return executableDir + separator + u"Lang.ini"_s;
}

QStringList langFileFolders(const QString &executableDir)
{
    // An installed program is relabelled from the user's folders, not by writing beside it.
    QStringList folders { executableDir };
    folders += QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation);
    folders += QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    folders += QDir::cleanPath(executableDir + u'/' + QStringLiteral(GRINWRIGHT_DATA_FROM_BIN));
    folders.removeDuplicates();
    return folders;
}

QString findLangFile(const QStringList &folders)
{
    if (folders.isEmpty())
        return QString();
    for (const QString &folder : folders) {
        const QString candidate = langFilePath(folder);
        const QFileInfo info(candidate);
        if (info.isFile() && !info.isHidden())
            return candidate;
    }
    return langFilePath(folders.constFirst());
}
