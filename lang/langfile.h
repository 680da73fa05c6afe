// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The language file's path: the executable's folder joined with "Lang.ini".
QString langFilePath(const QString &executableDir);

// The folders Lang.ini is looked for in, in order: beside the executable, the user's and the
// system's config folders, the data folders, and the data folder installed with the program.
QStringList langFileFolders(const QString &executableDir);

// The Lang.ini of the first folder that holds one as a file; when none does, the one beside
// the executable (folders' first), which then need not exist.
QString findLangFile(const QStringList &folders);
