// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourcewriter.h"

#include "packreader.h"
#include "sourceplan.h"
#include "writerform.h"

#include <algorithm>

namespace {

// Hands lines to the sink in file order: runs of unchanged source bytes in one piece each. A
// line end that is missing before another line (the file's last line had none) is the file's
// most used one.
class LineWriter
{
public:
    LineWriter(const PackSource &source, PackEncoding encoding, const PackByteSink &sink)
        : m_source(source)
        , m_encoding(encoding)
        , m_reencode(encoding != source.encoding)
        , m_unit(codeUnitBytes(source.encoding))
        , m_sink(sink)
    { }

    void prefix()
    {
        if (m_reencode) {
            m_sink(byteOrderMark(m_encoding));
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
            encoded(m_source.lineText(line));
        else
            copy(l.begin, l.end);
        copy(e.end, e.next);
        m_lastHadNoEnd = e.next == e.end;
    }

    // A line in the writer's form, with the line end of line endOf (-1: the most used one).
    void textLine(QStringView text, int endOf)
    {
        startLine();
        encoded(text);
        if (endOf < 0) {
            flush();
            m_sink(m_source.lineEnd);
            m_lastHadNoEnd = false;
        } else {
            const SourceLine &e = m_source.lines.at(endOf);
            copy(e.end, e.next);
            m_lastHadNoEnd = e.next == e.end;
        }
    }

    void finish(bool *fits)
    {
        flush();
        if (fits && !m_fits)
            *fits = false;
    }

private:
    void startLine()
    {
        if (m_lastHadNoEnd) {
            flush();
            m_sink(m_source.lineEnd);
        }
        m_lastHadNoEnd = false;
    }

    void encoded(QStringView text)
    {
        flush();
        m_scratch.clear();
        appendEncoded(text, m_encoding, m_scratch, &m_fits);
        if (!m_scratch.isEmpty())
            m_sink(m_scratch);
    }

    // Source bytes [begin, end), joined to the run before when they follow it.
    void copy(qsizetype begin, qsizetype end)
    {
        if (begin == end)
            return;
        if (m_runEnd != begin)
            flush();
        if (m_runBegin < 0)
            m_runBegin = begin;
        m_runEnd = end;
    }

    void flush()
    {
        if (m_runBegin >= 0)
            m_sink(QByteArrayView(m_source.bytes).sliced(m_runBegin, m_runEnd - m_runBegin));
        m_runBegin = -1;
        m_runEnd = -1;
    }

    const PackSource &m_source;
    const PackEncoding m_encoding;
    const bool m_reencode;
    const int m_unit; // bytes per code unit of the source
    const PackByteSink &m_sink;
    QByteArray m_scratch; // a line made anew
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

namespace {

// Writes the file's lines in order as the plan says.
class PlanWriter
{
public:
    PlanWriter(const SmilePack &pack, const SourcePlan &plan, LineWriter &out)
        : m_pack(pack)
        , m_source(*pack.source)
        , m_plan(plan)
        , m_out(out)
        , m_entries(qsizetype(plan.ownLine.size()))
    { }

    void write()
    {
        m_out.prefix();
        if (m_plan.addHeadersAfter < 0)
            addHeaders();
        if (m_plan.leadingEntriesAfter == -1)
            writeFollowers(0);
        for (int i = 0; i < int(m_source.lines.size()); ++i) {
            if (i == m_plan.leadingEntriesBefore)
                writeFollowers(0);
            writeLine(i);
            if (i == m_plan.addHeadersAfter)
                addHeaders();
            if (i == m_plan.leadingEntriesAfter)
                writeFollowers(0);
        }
    }

private:
    void writeLine(int i)
    {
        switch (m_plan.role[i]) {
        case SourcePlan::Entry:
            break; // deleted, or moved: written with the entry before it
        case SourcePlan::FixedEntry:
            while (!m_plan.fixed[m_nextFixed])
                ++m_nextFixed;
            writeEntry(m_nextFixed);
            writeFollowers(++m_nextFixed);
            break;
        case SourcePlan::ChangedHeader: {
            const auto f = std::find(m_plan.changedLine.begin(), m_plan.changedLine.end(), i)
                - m_plan.changedLine.begin();
            writeHeader(HeaderField(f), i);
            break;
        }
        default:
            m_out.sourceLine(i, i);
        }
    }

    // An entry with a line of its own keeps that line's end wherever it goes; a new one takes
    // the file's most used.
    void writeEntry(qsizetype k)
    {
        const SmileItem &item = m_pack.Items.at(k);
        const int line = m_plan.ownLine[k];
        if (line >= 0 && matchesItsLine(m_source, item)) {
            m_out.sourceLine(line, line);
            return;
        }
        m_text.clear();
        putEntryLine(*this, item);
        m_out.textLine(m_text, line);
    }

    // The entries from k on up to the next fixed one.
    void writeFollowers(qsizetype k)
    {
        for (; k < m_entries && !m_plan.fixed[k]; ++k)
            writeEntry(k);
    }

    void addHeaders()
    {
        for (HeaderField field : m_plan.added)
            writeHeader(field, -1);
    }

    void writeHeader(HeaderField field, int endOf)
    {
        m_text.clear();
        putHeaderLine(*this, field, m_pack.header(field));
        m_out.textLine(m_text, endOf);
    }

public:
    // The writer's form of a line goes into m_text.
    void put(QStringView piece) { m_text.append(piece); }
    void put(QLatin1StringView piece) { m_text.append(piece); }

private:
    const SmilePack &m_pack;
    const PackSource &m_source;
    const SourcePlan &m_plan;
    LineWriter &m_out;
    const qsizetype m_entries;
    qsizetype m_nextFixed = 0; // table index of the entry the next fixed line holds
    QString m_text;
};

} // namespace

void writeSourcePack(
    const SmilePack &pack, PackEncoding encoding, const PackByteSink &sink, bool *fits)
{
    const SourcePlan plan = planOf(pack);
    LineWriter out(*pack.source, encoding, sink);
    PlanWriter(pack, plan, out).write();
    out.finish(fits);
}

QByteArray sourcePackBytes(const SmilePack &pack, PackEncoding encoding, bool *fits)
{
    QByteArray bytes;
    bytes.reserve(pack.source->bytes.size() + 256);
    writeSourcePack(
        pack, encoding, [&bytes](QByteArrayView piece) { bytes.append(piece); }, fits);
    return bytes;
}
