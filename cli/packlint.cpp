// SPDX-License-Identifier: GPL-3.0-or-later
#include "packlint.h"

#include "codeconflicts.h"
#include "filebytes.h"
#include "linesplitter.h"
#include "packreader.h"
#include "picturefault.h"
#include "picturelookup.h"
#include "readsback.h"
#include "smilepack.h"
#include "textcodec.h"
#include "windowsize.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Every line but the last takes a byte at least, so the cap on what is read keeps the line
// numbers of an int in range.
static_assert(MaxPackFileSize < std::numeric_limits<int>::max());

// In text decoded from Windows-1251 the bytes the code page leaves undefined come back as
// C1 control characters (0x98 as U+0098); every other character came from a real one.
QChar firstUndefined1251(QStringView line)
{
    for (QChar c : line) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9f)
            return c;
    }
    return {};
}

QList<qsizetype> quotePositions(QStringView line)
{
    QList<qsizetype> quotes;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quotes.append(i);
    }
    return quotes;
}

QStringView between(QStringView line, qsizetype open, qsizetype close)
{
    return line.sliced(open + 1, close - open - 1);
}

// A Value as the writer was given it: between the comma-and-space separators around it.
QStringView rawValue(QStringView separated)
{
    const qsizetype first = separated.indexOf(u',');
    const qsizetype last = separated.lastIndexOf(u',');
    if (first < 0 || last <= first)
        return separated;
    QStringView value = separated.sliced(first + 1, last - first - 1);
    if (value.startsWith(u' '))
        value = value.sliced(1);
    if (value.endsWith(u' '))
        value.chop(1);
    return value;
}

class Linter
{
public:
    Linter(const QString &packDir, bool is1251)
        : m_packDir(packDir)
        , m_is1251(is1251)
    { }

    void lintLine(int number, QStringView line)
    {
        const LineKind kind = classifyLine(line);
        // "WindowSize = 7, 4": the columns and rows of the chat's picker, kept as it is.
        if (kind == LineKind::Unknown && isWindowSizeLine(line)) {
            if (!parseWindowSizeLine(line))
                report(number,
                    u"WindowSize is not two numbers from 1 to %1 (columns, rows)"_s.arg(
                        MaxWindowCells));
        } else if (kind == LineKind::Unknown) {
            report(number, u"unknown line, ignored by the reader"_s);
        } else if (kind == LineKind::Smiley) {
            lintEntry(number, line);
        } else if (isHeaderKind(kind)) {
            lintHeader(number, line, headerFieldOf(kind));
        }

        if (m_is1251) {
            const QChar undefined = firstUndefined1251(line);
            if (!undefined.isNull())
                report(number,
                    u"byte 0x%1 is not defined in Windows-1251"_s.arg(
                        QString::number(undefined.unicode(), 16).toUpper()));
        }
    }

    QList<LintFinding> finish()
    {
        for (const CodeConflict &conflict : findCodeConflicts(m_items))
            report(m_itemLines.at(conflict.entry), conflictMessage(conflict, m_items));
        if (m_firstLeftOut != 0)
            report(m_firstLeftOut,
                u"more than %1 entries: %2 entry lines from here on are left out"_s.arg(
                    QString::number(SmilePack::MaxCount),
                    QString::number(m_entries - SmilePack::MaxCount)));
        std::stable_sort(m_findings.begin(), m_findings.end(),
            [](const LintFinding &a, const LintFinding &b) { return a.line < b.line; });
        return std::move(m_findings);
    }

private:
    void report(int line, QString message) { m_findings.append({ line, std::move(message) }); }

    void lintHeader(int number, QStringView line, HeaderField field)
    {
        int &before = m_namedOn[static_cast<int>(field)];
        if (before != 0)
            report(number,
                u"%1 named again (before on line %2); the last wins"_s.arg(headerKey(field))
                    .arg(before));
        before = number;
        QString button;
        if (field == HeaderField::ButtonSmiley && !GetButtonStr(line, button))
            report(number, u"ButtonSmiley without two quotes, ignored by the reader"_s);
        // The writer quotes every header value but the selection size, which may come either way.
        if (field == HeaderField::SelectionSize)
            return;
        const QList<qsizetype> quotes = quotePositions(line);
        if (quotes.size() > 2)
            report(number,
                u"%1 quotes where 2 are written: a quote inside the value is lost"_s.arg(
                    quotes.size()));
        else if (quotes.size() == 2)
            lintValue(number, headerKey(field),
                readBackFault(field, between(line, quotes[0], quotes[1])));
    }

    // A value that the editor writes as typed, but that reads back as something else.
    void lintValue(int number, QLatin1StringView field, ReadBackFault fault)
    {
        if (fault != ReadBackFault::None)
            report(
                number, u"%1 %2: it does not read back as written"_s.arg(field, describe(fault)));
    }

    void lintFields(int number, QStringView line)
    {
        const QList<qsizetype> q = quotePositions(line);
        if (q.size() > 6) {
            report(number,
                u"%1 quotes where 6 are written: a quote inside a field shifts the fields after it"_s
                    .arg(q.size()));
            return;
        }
        if (q.size() < 6)
            return;
        lintValue(number, "Path"_L1, readBackFault(EntryField::Path, between(line, q[0], q[1])));
        lintValue(number, "Value"_L1,
            readBackFault(EntryField::Value, rawValue(between(line, q[1], q[2]))));
        lintValue(
            number, "Smiles"_L1, readBackFault(EntryField::Smiles, between(line, q[2], q[3])));
        lintValue(number, "PasteSmile"_L1,
            readBackFault(EntryField::PasteSmile, between(line, q[4], q[5])));
    }

    void lintEntry(int number, QStringView line)
    {
        // The reader leaves these out; one finding for all of them is enough.
        if (++m_entries > SmilePack::MaxCount) {
            if (m_firstLeftOut == 0)
                m_firstLeftOut = number;
            return;
        }
        SmileItem item;
        const int fields = GetStr(line, item);
        m_items.append(item);
        m_itemLines.append(number);
        if (fields < 4)
            report(number, u"too few quotes: %1 of 4 fields read"_s.arg(fields));
        lintFields(number, line);
        if (fields == 0)
            return;
        const PictureFault fault = checkPicture(m_packDir, item.Path, nullptr, &m_listings).fault;
        if (fault != PictureFault::None)
            report(number, pictureFaultText(fault, item.Path));
    }

    const QString m_packDir;
    FolderListings m_listings; // every entry's picture is looked up in the same folders
    const bool m_is1251;
    QList<LintFinding> m_findings;
    std::array<int, HeaderFieldCount> m_namedOn {}; // line of the last one, by HeaderField
    int m_entries = 0;
    QList<SmileItem> m_items; // as the reader reads them, for the code conflicts
    QList<int> m_itemLines;
    int m_firstLeftOut = 0;
};

} // namespace

QList<LintFinding> lintPack(QByteArrayView bytes, const QString &packDir)
{
    PackEncoding encoding = PackEncoding::Windows1251;
    const QString text = decodePackBytes(bytes, &encoding);

    Linter linter(packDir, encoding == PackEncoding::Windows1251);
    LineSplitter lines(text);
    QStringView line;
    for (int number = 1; lines.next(line); ++number)
        linter.lintLine(number, line);
    return linter.finish();
}
