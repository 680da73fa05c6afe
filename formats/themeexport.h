// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"
#include "picturefitter.h"
#include "smilepack.h"
#include "theme.h"
#include "themewarning.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ThemeFormat;

struct ExportResult
{
    PackError error; // set: nothing was written
    QList<ThemeWarning> warnings; // one per kind of loss (one per entry renamed), to read
    QStringList written; // the index file (the folder, for a format without one) and archives
    bool cancelled = false; // the names were shown and not taken: nothing was written
    // Folders named like staging folders of ours where it staged, not ours to touch.
    QStringList leftAlone;
};

struct ExportOptions
{
    bool archive = false; // also the format's package beside the folder
    bool unlisted = false; // the hidden entries apart, for a format that has a set for them
    ThemeDetails details; // for a format that holds them
    // A picture of a type the format does not take, as PNG bytes, where nothing is lost in
    // that; without it, or when it gives nothing, the entry is left out.
    std::function<std::optional<QByteArray>(const QString &picture)> toPng;
    // Set: every picture of a server's pack is brought within the server's limits (scaled,
    // re-encoded) or left out with a line; the pack's own files are never changed.
    PictureFitter fit;
    // Shown the renamed entries' lines before anything is written; false: nothing is.
    std::function<bool(const QList<ThemeWarning> &renamed)> confirmNames;
};

// The entry's codes as an export gives them: the pasted one first, each once, in their order;
// those no index can carry (a control character) go into unusable.
QStringList exportCodes(const SmileItem &item, QSet<QString> &unusable);

// Writes pack as a theme of format into dir (made when missing; its parent must exist): the
// index file with the pictures copied beside it, and with archive also the format's package
// beside dir (dir's name + ".zip", ".tar.gz" or ".jisp"); hidden entries apart in a second
// folder and package where the format has one and they are asked for. All or nothing.
ExportResult exportPack(const SmilePack &pack, const ThemeFormat &format, const QString &dir,
    const ExportOptions &options);
// The same with no option but the package.
ExportResult exportPack(
    const SmilePack &pack, const ThemeFormat &format, const QString &dir, bool archive);
