// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charscan.h"
#include "smileitem.h"

#include <QString>
#include <QStringView>
#include <QtEndian>
#include <algorithm>
#include <array>

// An entry line read from its characters: UTF-16, or the bytes of a file where every byte is
// the character at the same offset (Windows-1251, whose bytes below 0x80 are ASCII and whose
// others are no ASCII character). Everything the reader looks at in a line (quotes, spaces,
// commas, the key word) is ASCII, so the bytes tell it with half the memory read; the fields are
// still made from the text at the same offsets.
namespace EntryLine {

// A piece of the line, by offsets.
struct Span
{
    qsizetype begin;
    qsizetype end;
};

template<typename Char> Span trimmedSpaces(const Char *chars, Span span)
{
    while (span.begin < span.end && chars[span.begin] == ' ')
        ++span.begin;
    while (span.end > span.begin && chars[span.end - 1] == ' ')
        --span.end;
    return span;
}

// A Path written as ".\a.gif" names the file beside the pack; "..\a.gif" is another file.
template<typename Char> Span withoutDotSlashPrefix(const Char *chars, Span span)
{
    while (span.end - span.begin >= 2 && chars[span.begin] == '.' && chars[span.begin + 1] == '\\')
        span.begin += 2;
    return span;
}

// The first character of a piece (0 for none), or its first byte: `keep` is handed it, so
// that it need not read the text for it.
template<typename Char> char16_t firstOf(const Char *chars, Span span)
{
    if (span.begin == span.end)
        return 0;
    if constexpr (sizeof(Char) == 1)
        return uchar(chars[span.begin]);
    else
        return chars[span.begin];
}

// Every `drop` (ASCII) removed, then spaces trimmed at both ends: the same as trimming spaces
// and `drop` together at the ends and removing `drop` from what is left. `keep` makes the
// string of a piece of text that needs no removal, from the piece and its firstOf.
template<typename Char, typename Keep>
QString droppedAndTrimmed(const Char *chars, Span span, QStringView text, char drop, Keep &&keep)
{
    while (span.begin < span.end && (chars[span.begin] == ' ' || chars[span.begin] == drop))
        ++span.begin;
    while (span.end > span.begin && (chars[span.end - 1] == ' ' || chars[span.end - 1] == drop))
        --span.end;
    const QStringView kept = text.sliced(span.begin, span.end - span.begin);
    // Most pieces are a digit or two: a loop here is quicker than Qt's search call.
    if (std::find(chars + span.begin, chars + span.end, Char(drop)) == chars + span.end)
        return keep(kept, firstOf(chars, span));
    QString out;
    out.reserve(kept.size());
    for (QChar c : kept) {
        if (c != QLatin1Char(drop))
            out.append(c);
    }
    return out;
}

// "smiley" in any letter case at chars: setting bit 5 of each character folds only an ASCII
// capital onto its small letter here, since every character compared with is a small letter.
inline bool isSmileyWord(const char16_t *chars)
{
    constexpr auto units = [](char16_t a, char16_t b, char16_t c, char16_t d) {
        return quint64(a) | quint64(b) << 16 | quint64(c) << 32 | quint64(d) << 48;
    };
    constexpr quint64 Fold = units(0x20, 0x20, 0x20, 0x20);
    const quint64 head = qFromLittleEndian<quint64>(chars);
    const quint32 tail = qFromLittleEndian<quint32>(chars + 4);
    return ((head | Fold) == units(u's', u'm', u'i', u'l'))
        & ((tail | quint32(Fold)) == quint32(units(u'e', u'y', 0, 0)));
}

inline bool isSmileyWord(const char *chars)
{
    const quint32 head = qFromLittleEndian<quint32>(chars);
    const quint16 tail = qFromLittleEndian<quint16>(chars + 4);
    return ((head | 0x20202020u) == quint32('s' | 'm' << 8 | 'i' << 16 | 'l' << 24))
        & (quint16(tail | 0x2020u) == quint16('e' | 'y' << 8));
}

// The offset of the first character after the spaces and tabs at the line's start.
template<typename Char> qsizetype indentOf(const Char *chars, qsizetype size)
{
    qsizetype i = 0;
    while (i < size && (chars[i] == ' ' || chars[i] == '\t'))
        ++i;
    return i;
}

// Whether the line, indented, starts with the entries' key word; what follows it is not
// looked at.
template<typename Char> bool startsWithSmiley(const Char *chars, qsizetype size, qsizetype indent)
{
    return size - indent >= 6 && isSmileyWord(chars + indent);
}

// Written "Smiley*": the character after the key word, indented, is a star.
template<typename Char> bool isHidden(const Char *chars, qsizetype size)
{
    const qsizetype star = indentOf(chars, size) + 6; // past "Smiley"
    return star < size && chars[star] == '*';
}

// The fields of an entry line found in chars, each string made by `keep` from its piece of
// text (the line's text) and the piece's firstOf; returns how many were set (0 .. 4), the
// others left as they are.
template<typename Char, typename Keep>
int readFields(const Char *chars, QStringView text, SmileItem &item, Keep &&keep)
{
    std::array<qsizetype, 6> q {};
    const int found = findAll(chars, text.size(), Char('"'), q.data(), int(q.size()));
    const auto between = [&](int from, int to) {
        return Span { q[from] + 1, q[to] };
    };
    const auto made = [&](Span span) {
        return keep(text.sliced(span.begin, span.end - span.begin), firstOf(chars, span));
    };

    if (found < 2)
        return 0;
    item.Path = made(withoutDotSlashPrefix(chars, trimmedSpaces(chars, between(0, 1))));
    if (found < 3)
        return 1;
    item.Value = droppedAndTrimmed(chars, between(1, 2), text, ',', keep);
    if (found < 4)
        return 2;
    item.Smiles = made(trimmedSpaces(chars, between(2, 3)));
    if (found < 6)
        return 3;
    item.PasteSmile = made(trimmedSpaces(chars, between(4, 5)));
    return 4;
}

} // namespace EntryLine
