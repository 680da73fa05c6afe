// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "entryrow.h"
#include "smilepack.h"

#include <QStringList>
#include <QStringView>

// What a line of a pack file is, by its key word at the line start.
enum class LineKind {
    Name,
    Author,
    Date,
    Version,
    SelectionSize,
    ButtonSmiley,
    Smiley,
    Blank, // nothing but spaces and tabs
    Comment, // first character other than spaces and tabs is ";"
    Unknown, // none of the above; the reader ignores it
};

LineKind classifyLine(QStringView line);

// Spaces (character 32) removed at both ends; tabs and everything else stay. Inline: the
// reader trims three fields of every entry.
inline QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

inline bool isHeaderKind(LineKind kind)
{
    return kind <= LineKind::ButtonSmiley;
}

// The header field a header line sets; the header kinds stand in the fields' order.
inline HeaderField headerFieldOf(LineKind kind)
{
    static_assert(static_cast<int>(LineKind::Name) == static_cast<int>(HeaderField::Name)
        && static_cast<int>(LineKind::ButtonSmiley) == static_cast<int>(HeaderField::ButtonSmiley));
    return static_cast<HeaderField>(static_cast<int>(kind));
}

// Header value of a Name .. SelectionSize line: after the first "=", quotes removed, trimmed.
QString headerValue(QStringView line);
// Text between the first two quotes, trailing spaces dropped. False (and ButtonSmiley
// untouched) when the line holds fewer than two quotes.
bool GetButtonStr(QStringView line, QString &ButtonSmiley);
// Fills item from an entry line; returns how many of the four fields it set (0 .. 4).
int GetStr(QStringView sData, SmileItem &item);

struct LoadResult
{
    PackError error; // the file could not be read; the pack is untouched
    QList<EntryRow> rows; // one per entry read
    int leftOut = 0; // entry lines past MaxCount, not read
    // The decoded text the rows' labels share. Rows nobody else holds give their counts on it
    // back at once when the result goes, rather than one atomic step each.
    QString rowsText;

    LoadResult() = default;
    LoadResult(const LoadResult &) = default;
    LoadResult(LoadResult &&) = default;
    LoadResult &operator=(const LoadResult &) = default;
    LoadResult &operator=(LoadResult &&) = default;
    ~LoadResult();
};

// Replaces the header, the entries and the source of pack with those read from bytes
// (pack.encoding takes the detected encoding). A header field the file does not name is
// empty. SelIndex and the file names are left alone. Bytes past MaxPackFileSize are refused
// with error 7, as LoadPack refuses such a file, and change nothing.
LoadResult readPackBytes(QByteArray bytes, SmilePack &pack);
// readPackBytes of text as a UTF-8 file.
LoadResult readPackText(QStringView text, SmilePack &pack);
// Whether the line of an entry is written "Smiley*".
bool isHiddenEntryLine(QStringView line);
// Reads pack.PackFile. When the file cannot be read, returns its error and changes nothing.
LoadResult LoadPack(SmilePack &pack);
// A fresh document for the file at path, with the names the editor's Open would give it.
SmilePack packFor(const QString &path);
