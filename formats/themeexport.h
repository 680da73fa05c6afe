#pragma once

#include "packerror.h"
#include "smilepack.h"
#include "themewarning.h"

#include <QString>
#include <QStringList>

class ThemeFormat;

struct ExportResult
{
    PackError error; // set: nothing was written
    QList<ThemeWarning> warnings; // one per kind of loss, for the user to read
    QStringList written; // the index file and, when asked for, the archive
    // Folders named like staging folders of ours where it staged, not ours to touch.
    QStringList leftAlone;
};

// Writes pack as a theme of format into dir (made when missing; its parent must exist): the
// index file with the pictures copied beside it, and with archive also the format's package
// beside dir (dir's name + ".zip", ".tar.gz" or ".jisp"). All or nothing.
ExportResult exportPack(
    const SmilePack &pack, const ThemeFormat &format, const QString &dir, bool archive);
