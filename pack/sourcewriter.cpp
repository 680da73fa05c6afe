#include "sourcewriter.h"

#include "packreader.h"
#include "writerform.h"

#include <algorithm>
#include <vector>

namespace {

// What the pack's loaded entries were when read: one per entry line up to the cap.
qsizetype loadedEntries(const PackSource &source)
{
    return qMin(source.entryLines.size(), qsizetype(SmilePack::MaxCount));
}

bool isSourceLine(const PackSource &source, int line)
{
    return line >= 0 && line < source.lines.size();
}

// The value a header line gives its field, as the reader takes it.
QString headerValueOf(QStringView line, HeaderField field)
{
    if (field != HeaderField::ButtonSmiley)
        return headerValue(line);
    QString button;
    GetButtonStr(line, button);
    return button;
}

// An entry reads back from its own line as it is: its line can be written as it was read.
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

// Appends lines to the bytes: runs of unchanged source bytes are copied in one piece. A line
// end that is missing before another line (the file's last line had none) is the file's
// most used one.
class LineWriter
{
public:
    LineWriter(const PackSource &source, PackEncoding encoding, qsizetype sizeHint)
        : m_source(source)
        , m_encoding(encoding)
        , m_reencode(encoding != source.encoding)
        , m_unit(codeUnitBytes(source.encoding))
    {
        m_bytes.reserve(sizeHint);
    }

    void prefix()
    {
        if (m_reencode) {
            m_bytes += byteOrderMark(m_encoding);
        } else {
            const qsizetype start
                = m_source.lines.isEmpty() ? m_source.bytes.size() : m_source.lines.first().begin;
            copy(0, start);
        }
    }

    // Source line `line` as it was read, with the line end of line `endOf`.
    void sourceLine(int line, int endOf)
    {
        startLine();
        const SourceLine &l = m_source.lines.at(line);
        const SourceLine &e = m_source.lines.at(endOf);
        // Half a UTF-16 unit at the end of a file would put every byte after it out of step:
        // that line is written from its text.
        const bool halfUnit = m_unit == 2 && (l.end - l.begin) % 2 != 0;
        if (m_reencode || halfUnit)
            appendEncoded(m_source.lineText(line), m_encoding, flushed(), &m_fits);
        else
            copy(l.begin, l.end);
        copy(e.end, e.next);
        m_lastHadNoEnd = e.next == e.end;
    }

    // A line in the writer's form, with the line end of line endOf (-1: the most used one).
    void textLine(QStringView text, int endOf)
    {
        startLine();
        appendEncoded(text, m_encoding, flushed(), &m_fits);
        if (endOf < 0) {
            flushed() += m_source.lineEnd;
            m_lastHadNoEnd = false;
        } else {
            const SourceLine &e = m_source.lines.at(endOf);
            copy(e.end, e.next);
            m_lastHadNoEnd = e.next == e.end;
        }
    }

    QByteArray take(bool *fits)
    {
        flushed();
        if (fits && !m_fits)
            *fits = false;
        return std::move(m_bytes);
    }

private:
    void startLine()
    {
        if (m_lastHadNoEnd)
            flushed() += m_source.lineEnd;
        m_lastHadNoEnd = false;
    }

    // Source bytes [begin, end), joined to the run before when they follow it.
    void copy(qsizetype begin, qsizetype end)
    {
        if (begin == end)
            return;
        if (m_runEnd != begin)
            flushed();
        if (m_runBegin < 0)
            m_runBegin = begin;
        m_runEnd = end;
    }

    QByteArray &flushed()
    {
        if (m_runBegin >= 0)
            m_bytes.append(m_source.bytes.constData() + m_runBegin, m_runEnd - m_runBegin);
        m_runBegin = -1;
        m_runEnd = -1;
        return m_bytes;
    }

    const PackSource &m_source;
    const PackEncoding m_encoding;
    const bool m_reencode;
    const int m_unit; // bytes per code unit of the source
    QByteArray m_bytes;
    qsizetype m_runBegin = -1;
    qsizetype m_runEnd = -1;
    bool m_lastHadNoEnd = false;
    bool m_fits = true;
};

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

} // namespace

bool isUnchangedSource(const SmilePack &pack)
{
    const PackSource &source = *pack.source;
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        const int line = pack.headerLine[f];
        if (line < 0 ? !pack.header(field).isEmpty()
                     : !isSourceLine(source, line)
                    || headerValueOf(source.lineText(line), field) != pack.header(field))
            return false;
    }
    const qsizetype entries = pack.entriesInUse();
    if (entries != loadedEntries(source))
        return false;
    for (qsizetype k = 0; k < entries; ++k) {
        const SmileItem &item = pack.Items.at(k);
        if (item.sourceLine != source.entryLines.at(k) || !matchesItsLine(source, item))
            return false;
    }
    return true;
}

QByteArray sourcePackBytes(const SmilePack &pack, PackEncoding encoding, bool *fits)
{
    const PackSource &source = *pack.source;
    const int lineCount = int(source.lines.size());
    enum Role : uchar { Other, Entry, FixedEntry, ChangedHeader };
    std::vector<uchar> role(lineCount, Other);
    const qsizetype loaded = loadedEntries(source);
    for (qsizetype k = 0; k < loaded; ++k)
        role[source.entryLines.at(k)] = Entry;

    // Each entry's own line, when it has one (a second entry of the same line is a copy).
    const qsizetype entries = pack.entriesInUse();
    std::vector<int> ownLine(entries, -1);
    std::vector<bool> claimed(lineCount, false);
    for (qsizetype k = 0; k < entries; ++k) {
        const int line = pack.Items.at(k).sourceLine;
        if (isSourceLine(source, line) && role[line] == Entry && !claimed[line]) {
            claimed[line] = true;
            ownLine[k] = line;
        }
    }
    // The most entries that are still in file order keep their lines where they stand; every
    // other entry (moved or new) follows the entry before it in the table. So a moved entry's
    // line moves alone, whatever stands between the entry lines, and a new one follows the
    // last entry.
    const std::vector<bool> fixed = longestInOrder(ownLine);
    for (qsizetype k = 0; k < entries; ++k) {
        if (fixed[k])
            role[ownLine[k]] = FixedEntry;
    }

    // A changed header field rewrites the line it was read from; a field the file does not
    // name goes after the last header line before the first entry line.
    std::array<HeaderField, HeaderFieldCount> lineField {};
    QList<HeaderField> added;
    int firstEntryLine = loaded > 0 ? source.entryLines.first() : lineCount;
    int lastHeaderLine = -1;
    for (int i = 0; i < firstEntryLine; ++i) {
        if (isHeaderKind(classifyLine(source.lineText(i))))
            lastHeaderLine = i;
    }
    std::array<int, HeaderFieldCount> changedLine;
    changedLine.fill(-1);
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        const int line = pack.headerLine[f];
        if (!isSourceLine(source, line)) {
            if (!pack.header(field).isEmpty())
                added.append(field);
        } else if (headerValueOf(source.lineText(line), field) != pack.header(field)) {
            role[line] = ChangedHeader;
            changedLine[f] = line;
            lineField[f] = field;
        }
    }
    // A file ending in a line end has an empty last line; nothing goes after it.
    int endLine = lineCount - 1;
    if (endLine >= 0 && source.lines.at(endLine).begin == source.lines.at(endLine).next)
        --endLine;
    int addHeadersAfter = lastHeaderLine;
    if (addHeadersAfter < 0)
        addHeadersAfter = loaded > 0 ? firstEntryLine - 1 : endLine;
    // Entries before the first fixed one stand where the first entry line stood; without any
    // fixed entry, where the entry lines began, or at the end of a file that had none.
    int leadingEntriesBefore = -1;
    for (qsizetype k = 0; k < entries && leadingEntriesBefore < 0; ++k) {
        if (fixed[k])
            leadingEntriesBefore = ownLine[k];
    }
    constexpr int Nowhere = -2;
    const int leadingEntriesAfter = leadingEntriesBefore >= 0 ? Nowhere
        : loaded > 0                                          ? firstEntryLine - 1
                                                              : endLine;

    QString text;
    struct TextSink
    {
        QString &text;
        void put(QStringView piece) { text.append(piece); }
        void put(QLatin1StringView piece) { text.append(piece); }
    } sink { text };
    LineWriter out(source, encoding, source.bytes.size() + 256);
    // An entry with a line of its own keeps that line's end wherever it goes; a new one takes
    // the file's most used.
    const auto writeEntry = [&](qsizetype k) {
        const SmileItem &item = pack.Items.at(k);
        const int line = ownLine[k];
        if (line >= 0 && matchesItsLine(source, item)) {
            out.sourceLine(line, line);
            return;
        }
        text.clear();
        putEntryLine(sink, item);
        out.textLine(text, line);
    };
    // The entries from k on up to the next fixed one.
    const auto writeFollowers = [&](qsizetype k) {
        for (; k < entries && !fixed[k]; ++k)
            writeEntry(k);
    };
    const auto addHeaders = [&] {
        for (HeaderField field : added) {
            text.clear();
            putHeaderLine(sink, field, pack.header(field));
            out.textLine(text, -1);
        }
    };

    out.prefix();
    if (addHeadersAfter < 0)
        addHeaders();
    if (leadingEntriesAfter == -1)
        writeFollowers(0);
    qsizetype nextFixed = 0; // table index of the entry the next fixed line holds
    for (int i = 0; i < lineCount; ++i) {
        if (i == leadingEntriesBefore)
            writeFollowers(0);
        switch (role[i]) {
        case Entry:
            break; // deleted, or moved: written with the entry before it
        case FixedEntry:
            while (!fixed[nextFixed])
                ++nextFixed;
            writeEntry(nextFixed);
            writeFollowers(++nextFixed);
            break;
        case ChangedHeader: {
            int f = 0;
            while (changedLine[f] != i)
                ++f;
            text.clear();
            putHeaderLine(sink, lineField[f], pack.header(lineField[f]));
            out.textLine(text, i);
            break;
        }
        default:
            out.sourceLine(i, i);
        }
        if (i == addHeadersAfter)
            addHeaders();
        if (i == leadingEntriesAfter)
            writeFollowers(0);
    }
    return out.take(fits);
}
