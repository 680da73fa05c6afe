#pragma once

#include "smileitem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <bitset>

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

// How chat turns a message into pictures. The message is read from left to right; at each
// place the longest code of any entry (hidden ones too) that starts there wins, of equal codes
// the first entry's; letter case counts; where no code starts, one character stays text.
// Strict: a code counts only where it stands alone, between white space or the message's ends,
// as some chat programs have it.
class CodeMatcher
{
public:
    CodeMatcher() = default;
    // firstEntries, when given, gets for every code of every entry, in order, the first entry
    // that has that code: what a conflict check needs, without looking each code up again.
    explicit CodeMatcher(const QList<SmileItem> &items, QList<int> *firstEntries = nullptr);

    QList<MessagePart> split(QStringView message, bool strict) const;
    // The first entry that has exactly this code; -1 for none.
    int entryOf(QStringView code) const { return m_entryOf.value(Code { code }).index; }
    // The entries as they were when the matcher was made.
    const QList<SmileItem> &items() const { return m_items; }

private:
    // Every code once, with the first entry that has it; the characters codes start with;
    // and the lengths codes have, longest first: the longest match is a few look-ups at most.
    struct Entry
    {
        int index = -1;
    };
    // Codes are short, and a simple hash of their characters is several times faster than
    // Qt's general one for strings.
    struct Code
    {
        QStringView text;
        friend bool operator==(Code a, Code b) noexcept { return a.text == b.text; }
        friend size_t qHash(Code code, size_t seed) noexcept
        {
            size_t hash = 1469598103934665603ULL ^ seed;
            for (QChar c : code.text)
                hash = (hash ^ c.unicode()) * 1099511628211ULL;
            return hash;
        }
    };
    QHash<Code, Entry> m_entryOf; // views into m_items
    std::bitset<0x10000> m_starts;
    QList<qsizetype> m_lengths;
    // A shared copy of the entries, which keeps the codes' text alive however the pack is
    // edited later.
    QList<SmileItem> m_items;
};

// The message split by the codes of items (see CodeMatcher).
QList<MessagePart> matchCodes(const QList<SmileItem> &items, QStringView message, bool strict);
