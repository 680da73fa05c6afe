// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourceplan.h"

#include "packreader.h"

#include <algorithm>

qsizetype loadedEntries(const PackSource &source)
{
    return qMin(source.entryLines.size(), qsizetype(SmilePack::MaxCount));
}

bool isSourceLine(const PackSource &source, int line)
{
    return line >= 0 && line < source.lines.size();
}

QString headerValueOf(QStringView line, HeaderField field)
{
    if (field != HeaderField::ButtonSmiley)
        return headerValue(line);
    QString button;
    GetButtonStr(line, button);
    return button;
}

bool matchesItsLine(const PackSource &source, const SmileItem &item)
{
    if (!isSourceLine(source, item.sourceLine))
        return false;
    if (!item.changed)
        return true;
    const QStringView line = source.lineText(item.sourceLine);
    SmileItem read;
    GetStr(line, read);
    read.Hidden = isHiddenEntryLine(line);
    return read == item;
}

namespace {

// Which entries keep their lines: the longest run of entries, in table order, whose own
// lines (-1: none) stand in file order. Found by patience sorting, O(n log n).
std::vector<bool> longestInOrder(const std::vector<int> &ownLine)
{
    const qsizetype n = qsizetype(ownLine.size());
    std::vector<bool> fixed(n, false);
    bool inOrder = true;
    int last = -1;
    for (int line : ownLine) {
        if (line < 0)
            continue;
        if (line < last)
            inOrder = false;
        last = line;
    }
    if (inOrder) {
        // Nothing moved: every entry with a line keeps it.
        for (qsizetype k = 0; k < n; ++k)
            fixed[k] = ownLine[k] >= 0;
        return fixed;
    }
    std::vector<qsizetype> tails; // table index of the smallest tail of each run length
    std::vector<qsizetype> before(n, -1);
    for (qsizetype k = 0; k < n; ++k) {
        if (ownLine[k] < 0)
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), ownLine[k],
            [&](qsizetype tail, int line) { return ownLine[tail] < line; });
        if (at != tails.begin())
            before[k] = *(at - 1);
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    for (qsizetype k = tails.empty() ? -1 : tails.back(); k >= 0; k = before[k])
        fixed[k] = true;
    return fixed;
}

void markEntryLines(const PackSource &source, SourcePlan &plan)
{
    plan.role.assign(source.lines.size(), SourcePlan::Other);
    const qsizetype loaded = loadedEntries(source);
    for (qsizetype k = 0; k < loaded; ++k)
        plan.role[source.entryLines.at(k)] = SourcePlan::Entry;
}

void claimOwnLines(const SmilePack &pack, SourcePlan &plan)
{
    const PackSource &source = *pack.source;
    const qsizetype entries = pack.entriesInUse();
    plan.ownLine.assign(entries, -1);
    std::vector<bool> claimed(source.lines.size(), false);
    for (qsizetype k = 0; k < entries; ++k) {
        const int line = pack.Items.at(k).sourceLine;
        if (isSourceLine(source, line) && plan.role[line] == SourcePlan::Entry && !claimed[line]) {
            claimed[line] = true;
            plan.ownLine[k] = line;
        }
    }
}

// The most entries that are still in file order keep their lines where they stand; every
// other entry (moved or new) follows the entry before it in the table. So a moved entry's
// line moves alone, whatever stands between the entry lines, and a new one follows the last
// entry.
void fixLinesInOrder(SourcePlan &plan)
{
    plan.fixed = longestInOrder(plan.ownLine);
    for (qsizetype k = 0; k < qsizetype(plan.fixed.size()); ++k) {
        if (plan.fixed[k])
            plan.role[plan.ownLine[k]] = SourcePlan::FixedEntry;
    }
}

// A changed header field rewrites the line it was read from; a field the file does not name
// is added.
void markChangedHeaders(const SmilePack &pack, SourcePlan &plan)
{
    const PackSource &source = *pack.source;
    plan.changedLine.fill(-1);
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        const int line = pack.headerLine[f];
        if (!isSourceLine(source, line)) {
            if (!pack.header(field).isEmpty())
                plan.added.append(field);
        } else if (headerValueOf(source.lineText(line), field) != pack.header(field)) {
            plan.role[line] = SourcePlan::ChangedHeader;
            plan.changedLine[f] = line;
        }
    }
}

// Added header fields go after the last header line before the first entry line. Entries
// before the first fixed one stand where the first entry line stood; without any fixed entry,
// where the entry lines began, or at the end of a file that had none.
void placeNewLines(const SmilePack &pack, SourcePlan &plan)
{
    const PackSource &source = *pack.source;
    const int lineCount = int(source.lines.size());
    const bool hadEntries = loadedEntries(source) > 0;
    const int firstEntryLine = hadEntries ? source.entryLines.first() : lineCount;
    int lastHeaderLine = -1;
    for (int i = 0; i < firstEntryLine; ++i) {
        if (isHeaderKind(classifyLine(source.lineText(i))))
            lastHeaderLine = i;
    }
    // A file ending in a line end has an empty last line; nothing goes after it.
    int endLine = lineCount - 1;
    if (endLine >= 0 && source.lines.at(endLine).begin == source.lines.at(endLine).next)
        --endLine;
    plan.addHeadersAfter = lastHeaderLine;
    if (plan.addHeadersAfter < 0)
        plan.addHeadersAfter = hadEntries ? firstEntryLine - 1 : endLine;
    const auto firstFixed = std::find(plan.fixed.begin(), plan.fixed.end(), true);
    plan.leadingEntriesBefore
        = firstFixed == plan.fixed.end() ? -1 : plan.ownLine[firstFixed - plan.fixed.begin()];
    if (plan.leadingEntriesBefore < 0)
        plan.leadingEntriesAfter = hadEntries ? firstEntryLine - 1 : endLine;
}

} // namespace

SourcePlan planOf(const SmilePack &pack)
{
    SourcePlan plan;
    markEntryLines(*pack.source, plan);
    claimOwnLines(pack, plan);
    fixLinesInOrder(plan);
    markChangedHeaders(pack, plan);
    placeNewLines(pack, plan);
    return plan;
}
