// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Row label of the list: "Smile № " + count + " - " + pasteSmile.
QString rowLabel(int count, QStringView pasteSmile);

// A row of the entry list. Its label is made of the entry count when the row was added and the
// entry's PasteSmile at that moment, and never follows later edits. Kept as those two parts
// (the string shared with the entry's, not copied) and spelled out only when shown.
struct EntryRow
{
    int number = 0;
    QString pasteSmile;

    QString label() const { return rowLabel(number, pasteSmile); }
    friend bool operator==(const EntryRow &, const EntryRow &) = default;
};

QStringList rowLabels(const QList<EntryRow> &rows);

Q_DECLARE_TYPEINFO(EntryRow, Q_RELOCATABLE_TYPE);
