// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class ThemeFormat;

// A picture of the export: copied from source, or written as bytes (a picture converted).
struct ExportPicture
{
    QString source;
    QString name; // in the theme folder, "/" between folders
    QByteArray bytes;
};

// One folder of the export and its package: DIR's name + suffix, its index, its pictures.
struct ExportSet
{
    QString suffix;
    QByteArray index;
    QList<ExportPicture> pictures;
};

// Every set staged first, then placed one after the other; a failure puts back those placed.
// written gets each set's index file (its folder, for a format without one) and package.
PackError writeExportSets(const QFileInfo &dirInfo, const ThemeFormat &format,
    const QList<ExportSet> &sets, bool archive, QStringList &written, QStringList &leftAlone);
