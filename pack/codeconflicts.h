// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smileitem.h"

#include <QList>
#include <QString>
#include <QStringView>

// A fault in how a pack's codes turn back into its pictures.
struct CodeConflict
{
    enum class Kind {
        Shared, // code also belongs to an earlier entry, which wins it
        Repeated, // code listed twice in the entry
        NoCode, // the entry has no code at all
        PasteNotACode, // clicking the picture sends PasteSmile, which never turns back into it
    };

    Kind kind = Kind::NoCode;
    int entry = 0; // index into Items
    int earlierEntry = -1; // Shared: index of the first entry with the code
    // Where the code stands in the entry's Smiles. A large pack has tens of thousands of
    // conflicts, and none needs a copy of its code unless it is shown.
    qsizetype codeAt = 0;
    qsizetype codeSize = 0;

    friend bool operator==(const CodeConflict &, const CodeConflict &) = default;
};

// Every conflict of items, hidden entries included (chat matches their codes too), by entry.
QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items);

// The code a conflict names, read from the items it was found in; empty for NoCode.
QStringView conflictCode(const CodeConflict &conflict, const QList<SmileItem> &items);
// The conflict in the words of the command-line check; entries counted from 1 as the list
// shows them.
QString conflictMessage(const CodeConflict &conflict, const QList<SmileItem> &items);
