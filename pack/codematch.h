// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smileitem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Calls f with each code of an entry: its Smiles split at spaces, in order, repeats kept.
template<typename F> void forEachCode(QStringView smiles, F f)
{
    const char16_t *const text = smiles.utf16();
    const qsizetype size = smiles.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && text[i] == u' ')
            ++i;
        const qsizetype start = i;
        while (i < size && text[i] != u' ')
            ++i;
        if (i > start)
            f(smiles.sliced(start, i - start));
    }
}

QStringList entryCodes(QStringView smiles);

// A piece of a message as chat shows it: text, or a code that turns into entry's picture.
struct MessagePart
{
    QString text;
    int entry = -1; // index into the pack's Items; -1 for plain text

    bool isCode() const { return entry >= 0; }
    friend bool operator==(const MessagePart &, const MessagePart &) = default;
};
