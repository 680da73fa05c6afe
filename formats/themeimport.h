// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"
#include "smilepack.h"
#include "themearchive.h"
#include "themewarning.h"

#include <QString>
#include <QStringList>

class ThemeFormat;

struct ImportResult
{
    PackError error; // set: nothing was written
    QList<ThemeWarning> warnings; // what the theme held that the pack could not take
    SmilePack pack; // the pack as written to outPack; a new pack, written whole
    // Folders named like staging folders of ours beside outPack that were not ours to touch;
    // also when the import then failed.
    QStringList leftAlone;
};

// Reads the theme at source (a theme folder, its index file, or a .zip, .jisp or .tar.gz of
// one; the format is found by its index file) and writes it as the pack outPack. Pictures that
// do not already lie in outPack's folder or below it are copied into a subfolder of it named
// after the theme, so that the pack is self-contained. With format, the source is read as a
// theme of that format only (the way to read one that has no index file). All or nothing.
ImportResult importTheme(const QString &source, const QString &outPack,
    const ArchiveLimits &limits = {}, const ThemeFormat *format = nullptr);
