#include "sourcewriter.h"

#include "packreader.h"
#include "writerform.h"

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

qsizetype entriesToWrite(const SmilePack &pack)
{
    return qBound(qsizetype(0), qsizetype(pack.Count), pack.Items.size());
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
        , m_unit(source.encoding == PackEncoding::Utf16LeBom
                      || source.encoding == PackEncoding::Utf16BeBom
                  ? 2
                  : 1)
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
    const qsizetype entries = entriesToWrite(pack);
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
    enum Role : uchar { Other, Entry, UsedEntry, ChangedHeader };
    std::vector<uchar> role(lineCount, Other);
    const qsizetype loaded = loadedEntries(source);
    for (qsizetype k = 0; k < loaded; ++k)
        role[source.entryLines.at(k)] = Entry;

    // The entry lines still in the table stay where they are and take the entries in table
    // order; what is left over follows the last of them.
    const qsizetype entries = entriesToWrite(pack);
    int lastEntryLine = -1;
    for (qsizetype k = 0; k < entries; ++k) {
        const int line = pack.Items.at(k).sourceLine;
        if (isSourceLine(source, line) && role[line] == Entry) {
            role[line] = UsedEntry;
            lastEntryLine = qMax(lastEntryLine, line);
        }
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
    const int addEntriesAfter = lastEntryLine >= 0 ? lastEntryLine : endLine;

    QString text;
    struct TextSink
    {
        QString &text;
        void put(QStringView piece) { text.append(piece); }
        void put(QLatin1StringView piece) { text.append(piece); }
    } sink { text };
    LineWriter out(source, encoding, source.bytes.size() + 256);
    const auto writeEntry = [&](const SmileItem &item, int endOf) {
        // Only a line read as one of this pack's entries can stand for an entry.
        const bool ownLine = isSourceLine(source, item.sourceLine)
            && (role[item.sourceLine] == Entry || role[item.sourceLine] == UsedEntry);
        if (ownLine && matchesItsLine(source, item)) {
            out.sourceLine(item.sourceLine, endOf);
            return;
        }
        text.clear();
        putEntryLine(sink, item);
        out.textLine(text, endOf);
    };
    qsizetype nextEntry = 0;
    const auto addEntries = [&] {
        for (; nextEntry < entries; ++nextEntry)
            writeEntry(pack.Items.at(nextEntry), -1);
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
    if (addEntriesAfter < 0)
        addEntries();
    for (int i = 0; i < lineCount; ++i) {
        switch (role[i]) {
        case Entry:
            break; // deleted
        case UsedEntry:
            writeEntry(pack.Items.at(nextEntry++), i);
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
        if (i == addEntriesAfter)
            addEntries();
    }
    return out.take(fits);
}
