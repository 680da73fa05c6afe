// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smileitem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

struct SmilePack;

// New entries made from picture files, as the editor's batch add and the tool's add make them.

// The picker's name for a picture: below packDir it is stored relative, with "\" between
// folders; elsewhere (or with no pack folder) it keeps its full name.
QString packPicturePath(const QString &packDir, const QString &fileName);
// ":NAME:" from the file's name without its extension, spaces made "_".
QString pictureCode(const QString &fileName);
// Whether the name ends in a picture kind the preview shows.
bool isPictureName(const QString &fileName);
// The files the entries name, by the picture look-up, as canonical paths.
QSet<QString> namedPictureFiles(const SmilePack &pack);

struct PictureAddition
{
    qsizetype firstNew = 0; // index of the first new entry
    QStringList added; // the files that became entries, in their order
    QList<SmileItem> entries; // their entries, one per file added
    QStringList skipped; // already named by an entry, or given twice
    QStringList notFiles; // not a regular file
    // Its path or code would not read back from the saved pack (a line break or a quote in
    // the file name): the file, and why, as readsback.h describes it.
    QList<std::pair<QString, QString>> unreadable;
    QStringList refused; // past the table's cap
};

// One new entry per picture, in the order given, to stand at the pack's end: Path as the
// picker stores it, Value "0", Smiles and PasteSmile its code. The pack is not changed.
PictureAddition newPictureEntries(const SmilePack &pack, const QStringList &files);
// newPictureEntries, appended to the pack; a save writes only their new lines.
PictureAddition appendPictureEntries(SmilePack &pack, const QStringList &files);
