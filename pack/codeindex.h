// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeconflicts.h"
#include "codematch.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <bitset>

// A hash for codes: they are short, and taking their characters four at a time is several
// times faster than Qt's general hash for strings.
size_t hashCodeText(QStringView code, size_t seed) noexcept;

// A pack's codes, kept current while its entries are edited: the entry each code turns into,
// how a message splits, and every entry's conflicts. An edit costs the entries that share the
// edited entry's codes, not the pack, so that a preview of the largest pack follows typing.
class CodeIndex
{
public:
    CodeIndex() = default;
    explicit CodeIndex(const QList<SmileItem> &items);

    qsizetype size() const { return m_entries.size(); }
    const QString &smiles(int entry) const { return m_entries.at(entry).smiles; }
    const QString &pasteSmile(int entry) const { return m_entries.at(entry).pasteSmile; }
    // Takes entry's new Smiles and PasteSmile; false when both are as before.
    bool setEntry(int entry, const QString &smiles, const QString &pasteSmile);

    // The first entry that has exactly this code; -1 for none.
    int entryOf(QStringView code) const;
    // How chat turns a message into pictures. The message is read from left to right; at
    // each place the longest code of any entry (hidden ones too) that starts there wins, of
    // equal codes the first entry's; letter case counts; where no code starts, one character
    // stays text. Strict: a code counts only where it stands alone, between white space or
    // the message's ends, as some chat programs have it.
    QList<MessagePart> split(QStringView message, bool strict) const;

    // The conflicts in entry order, each entry's in the order of its codes, as
    // findCodeConflicts lists them. A row's conflict is worked out when asked for, so that
    // an edit never renumbers tens of thousands of them.
    qsizetype conflictCount() const { return m_conflictCount; }
    CodeConflict conflictAt(qsizetype row) const;
    QList<CodeConflict> conflictsOf(int entry) const;
    // The code a conflict names, read from the entry as the index has it.
    QStringView code(const CodeConflict &conflict) const;

private:
    struct Entry
    {
        QString smiles;
        QString pasteSmile;
    };
    struct Code
    {
        QStringView text; // into the text of one of its owners
        friend bool operator==(Code a, Code b) noexcept { return a.text == b.text; }
        friend size_t qHash(Code code, size_t seed) noexcept
        {
            return hashCodeText(code.text, seed);
        }
    };
    // The entries that have a code, ascending, each once; most codes have one.
    using Owners = QVarLengthArray<int, 1>;
    using Touched = QVarLengthArray<int, 8>;

    // firstOwner(code) gives the first entry with each code of entry, in the order they
    // first stand in it.
    template<typename First, typename F>
    void forEachConflict(int entry, First firstOwner, F f) const;
    template<typename F> void forEachConflict(int entry, F f) const;
    int countConflicts(int entry) const;
    void addOwner(QStringView code, int entry, Touched &touched);
    void removeOwner(QStringView code, int entry, const QString &oldText, Touched &touched);
    void noteCode(QStringView code);
    void recount(int entry);

    QList<Entry> m_entries;
    QHash<Code, Owners> m_owners;
    // The characters codes start with and the lengths they have, longest first: the longest
    // match is a few look-ups at most. Edits only add to them; a stale one costs a look-up.
    std::bitset<0x10000> m_starts;
    std::bitset<256> m_shortLengths;
    QList<qsizetype> m_lengths;
    // Conflicts per entry, and their sums as a Fenwick tree: a row finds its entry, and an
    // edit updates the sums, in a few steps.
    QList<int> m_counts;
    QList<int> m_sums;
    qsizetype m_conflictCount = 0;
};

// The message split by the codes of items (see CodeIndex::split).
QList<MessagePart> matchCodes(const QList<SmileItem> &items, QStringView message, bool strict);
