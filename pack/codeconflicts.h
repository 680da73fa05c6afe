#pragma once

#include "smileitem.h"

#include <QList>
#include <QString>

// A fault in how a pack's codes turn back into its pictures.
struct CodeConflict
{
    enum class Kind {
        Shared, // code also belongs to an earlier entry, which wins it
        Repeated, // code listed twice in the entry
        NoCode, // the entry has no code at all
        PasteNotACode, // clicking the picture sends code, which never turns back into it
    };

    Kind kind = Kind::NoCode;
    int entry = 0; // index into Items
    QString code;
    int earlierEntry = -1; // Shared: index of the first entry with code

    friend bool operator==(const CodeConflict &, const CodeConflict &) = default;
};

// Every conflict of items, hidden entries included (chat matches their codes too), by entry.
QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items);

// The conflict in the words of the command-line check; entries counted from 1 as the list
// shows them.
QString conflictMessage(const CodeConflict &conflict);
