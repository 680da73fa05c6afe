// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contactsheet.h"
#include "picturefault.h"

#include <QList>
#include <QString>

struct SmilePack;
struct SmileItem;

// What both kinds of sheet show of a pack.
struct SheetEntry
{
    const SmileItem *item = nullptr;
    qsizetype index = 0; // in the pack
    // The picture as bundle would take it: empty when the entry names none or when it is
    // missing, not a regular file or outside the pack's folder (fault says which).
    QString pictureFile;
    PictureFault fault = PictureFault::None;
};

// The entries a sheet shows, in the pack's order: the visible ones, or all of them.
QList<SheetEntry> sheetEntries(const SmilePack &pack, bool withHidden);

// "Name — Author — Version — N smileys", the empty parts left out.
QString sheetTitle(const SmilePack &pack, const QString &countText, qsizetype count);

// The problem of entry's picture as a sheet says it.
SheetProblem sheetProblem(const SheetEntry &entry, SheetProblem::Kind kind);
// One problem for each entry whose picture bundle would not take.
QList<SheetProblem> faultsOf(const QList<SheetEntry> &entries);
// Problems in the pack's order, whichever step found them.
QList<SheetProblem> inPackOrder(QList<SheetProblem> problems);
