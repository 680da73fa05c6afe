// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "textcodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

// One line of a pack file: its text in the file's bytes, then its line end (none on a last
// line without one), and the same text in the decoded text. A source is never larger than
// MaxPackFileSize, and its text has no more characters than it has bytes, so every offset
// fits 32 bits: half the table that a read walks and fills.
struct SourceLine
{
    qint32 begin = 0; // bytes
    qint32 end = 0; // bytes: where the line end starts
    qint32 next = 0; // bytes: where the next line starts
    qint32 textBegin = 0;
    qint32 textEnd = 0;

    static SourceLine of(
        qsizetype begin, qsizetype end, qsizetype next, qsizetype textBegin, qsizetype textEnd)
    {
        return { qint32(begin), qint32(end), qint32(next), qint32(textBegin), qint32(textEnd) };
    }
};

// A pack file as it was read. A save writes every line nobody changed from these bytes, so a
// pack keeps what the editor does not show: comments, unknown lines, spacing, line ends.
struct PackSource
{
    QByteArray bytes;
    PackEncoding encoding = PackEncoding::Windows1251;
    // The decoded text; entry fields read from the file share its buffer.
    QString text;
    // Each byte is the character at the same offset of the text (Windows-1251, no mark).
    bool bytesAreText = false;
    QList<SourceLine> lines;
    // Line indices of the entry lines, in file order; those past the cap are kept too.
    QList<int> entryLines;
    // The line end most lines have: what new lines get.
    QByteArray lineEnd = "\r\n";

    QStringView lineText(int line) const
    {
        const SourceLine &l = lines.at(line);
        return QStringView(text).sliced(l.textBegin, l.textEnd - l.textBegin);
    }
};

// Decodes bytes (at most MaxPackFileSize of them) and finds their lines. The text's lines and the
// bytes' lines are the same lines: CR LF, a lone LF and a lone CR each end one, in the bytes as in
// the text.
std::shared_ptr<PackSource> makePackSource(QByteArray bytes);
