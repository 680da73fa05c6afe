// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The four fields of an entry, in file order.
enum class EntryField { Path, Value, Smiles, PasteSmile };
inline constexpr int EntryFieldCount = 4;

// One entry of a pack.
struct SmileItem
{
    QString Path;
    QString Value;
    QString Smiles;
    QString PasteSmile;
    // Written as "Smiley*": the chat programs keep the entry but leave it out of their picker.
    bool Hidden = false;

    // Where the entry came from: changed once an edit went through SmilePack, so that only
    // such lines are written anew; its line in the pack's source, -1 for a new entry. The two
    // flags stand together, so that an entry takes 104 bytes rather than 112.
    bool changed = false;
    int sourceLine = -1;

    QString &field(EntryField f)
    {
        switch (f) {
        case EntryField::Path:
            return Path;
        case EntryField::Value:
            return Value;
        case EntryField::Smiles:
            return Smiles;
        case EntryField::PasteSmile:
            break;
        }
        return PasteSmile;
    }
    const QString &field(EntryField f) const { return const_cast<SmileItem *>(this)->field(f); }

    // What the user sees and edits; where the entry came from does not count.
    friend bool operator==(const SmileItem &a, const SmileItem &b)
    {
        return a.Path == b.Path && a.Value == b.Value && a.Smiles == b.Smiles
            && a.PasteSmile == b.PasteSmile && a.Hidden == b.Hidden;
    }
};

// Its strings may move in memory as they are: the table grows without copying them.
Q_DECLARE_TYPEINFO(SmileItem, Q_RELOCATABLE_TYPE);
