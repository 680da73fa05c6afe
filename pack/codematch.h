#pragma once

#include "smileitem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The codes of an entry: its Smiles split at spaces, in order, repeats kept.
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
    explicit CodeMatcher(const QList<SmileItem> &items);

    QList<MessagePart> split(QStringView message, bool strict) const;
    // The first entry that has exactly this code; -1 for none.
    int entryOf(QStringView code) const;

private:
    // Every code once, with the first entry that has it, and for each first character the
    // lengths its codes have, longest first: the longest match is a few look-ups at most.
    QHash<QStringView, int> m_entryOf; // views into m_items
    QHash<char16_t, QList<qsizetype>> m_lengths;
    // A shared copy of the entries, which keeps the codes' text alive however the pack is
    // edited later.
    QList<SmileItem> m_items;
};

// The message split by the codes of items (see CodeMatcher).
QList<MessagePart> matchCodes(const QList<SmileItem> &items, QStringView message, bool strict);
