// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"
#include "theme.h"
#include "themearchive.h"

#include <QString>

class Staging;
class ThemeFormat;

// Where a theme was found and what it is called when its index names nothing.
struct FoundTheme
{
    const ThemeFormat *format = nullptr;
    QString folder; // canonical
    QString indexPath; // empty: the format has none, its theme is read from the folder
    QString fallbackName;
    bool fromArchive = false;
    bool bare = false; // a folder with no index of any format, read by the one that reads such
};

// The theme a source names: a theme folder, its index file (the one read, whatever else the
// folder holds), or a package, unpacked into the staging folder. Anything else is refused: a
// FIFO or a device (75), a file that is neither an index file nor a package. With forced,
// only that format is looked for (one without an index takes the folder as it is).
PackError findTheme(const QString &source, Staging &staging, const ArchiveLimits &limits,
    FoundTheme &found, const ThemeFormat *forced = nullptr);

// Reads the found theme's index file, within its cap, or its folder for a format without one;
// a theme without a name gets its folder's.
PackError readIndex(
    const FoundTheme &found, const QString &source, const ArchiveLimits &limits, Theme &read);
