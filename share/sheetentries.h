#pragma once

#include <QList>
#include <QString>

struct SmilePack;
struct SmileItem;

// What both kinds of sheet show of a pack.
struct SheetEntry
{
    const SmileItem *item = nullptr;
    QString pictureFile; // empty when the picture is missing
};

// The entries a sheet shows, in the pack's order: the visible ones, or all of them.
QList<SheetEntry> sheetEntries(const SmilePack &pack, bool withHidden);

// "Name — Author — Version — N smileys", the empty parts left out.
QString sheetTitle(const SmilePack &pack, const QString &countText, qsizetype count);
