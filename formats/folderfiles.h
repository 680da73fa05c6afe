// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The regular files in and below folder, links left out, relative with "/" between folders,
// sorted; false when there are more than maxFiles (files then holds none).
bool listFilesBelow(const QString &folder, qint64 maxFiles, QStringList &files);

struct Theme;

// What a format makes of one file of a folder whose pictures are named by their names.
struct FolderPick
{
    enum class Kind { Ignored, Skipped, Taken };
    Kind kind = Kind::Ignored;
    QString name; // the emoji's name, when taken
    QString key; // two files of one key are one emoji: the later is skipped; empty: no rule
};

// The emoji of a folder without an index: each file below it as pick says, every skipped one
// named in one note of format. False with a reason (none, when nothing is taken) otherwise.
bool readPicturesByName(const QString &folder, qint64 maxFiles, const QString &format,
    const std::function<FolderPick(const QString &file)> &pick, const QString &none, Theme &theme,
    QString &error);
