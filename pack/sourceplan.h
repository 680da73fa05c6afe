// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "smilepack.h"

#include <QList>
#include <array>
#include <vector>

// Which lines of the file a save of a pack read from it keeps, which it rewrites, and where
// the lines it makes go.
struct SourcePlan
{
    enum Role : uchar { Other, Entry, FixedEntry, ChangedHeader };
    // Before a line that is never there.
    static constexpr int Nowhere = -2;

    std::vector<uchar> role; // per source line
    // Per entry written: its own line (-1: none; a second entry of the same line is a copy),
    // and whether it keeps that line where it stands.
    std::vector<int> ownLine;
    std::vector<bool> fixed;
    // Per header field: the line its changed value rewrites, -1 for none.
    std::array<int, HeaderFieldCount> changedLine {};
    // Fields the file does not name, written after line addHeadersAfter (-1: at the start).
    QList<HeaderField> added;
    int addHeadersAfter = -1;
    // The entries before the first fixed one: before line leadingEntriesBefore, or else after
    // line leadingEntriesAfter (-1: at the start).
    int leadingEntriesBefore = -1;
    int leadingEntriesAfter = Nowhere;
};

SourcePlan planOf(const SmilePack &pack);

// What the pack's loaded entries were when read: one per entry line up to the cap.
qsizetype loadedEntries(const PackSource &source);
bool isSourceLine(const PackSource &source, int line);
// The value a header line gives its field, as the reader takes it.
QString headerValueOf(QStringView line, HeaderField field);
// An entry reads back from its own line as it is: its line can be written as it was read.
bool matchesItsLine(const PackSource &source, const SmileItem &item);
