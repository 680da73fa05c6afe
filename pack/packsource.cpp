// SPDX-License-Identifier: GPL-3.0-or-later
#include "packsource.h"

#include "charscan.h"
#include "filebytes.h"
#include "linesplitter.h"

#include <QStringDecoder>
#include <array>
#include <cstring>
#include <optional>

namespace {

struct ByteLine
{
    qsizetype begin;
    qsizetype end;
    qsizetype next;
};

// The lines of the bytes after the mark, in code units of `unit` bytes (2 for UTF-16), with
// the same rules as LineSplitter: an empty body has no lines, the rest after the last line
// end is one.
QList<ByteLine> byteLines(QByteArrayView bytes, qsizetype start, int unit, bool bigEndian)
{
    QList<ByteLine> lines;
    const qsizetype size = bytes.size();
    if (start >= size)
        return lines;
    const auto unitAt = [&](qsizetype at) -> char16_t {
        if (unit == 1)
            return uchar(bytes[at]);
        if (at + 1 >= size)
            return 0xFFFF; // half a unit at the end is text
        const uchar a = uchar(bytes[at]);
        const uchar b = uchar(bytes[at + 1]);
        return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    qsizetype pos = start;
    while (true) {
        qsizetype end = pos;
        char16_t c = 0;
        while (end < size && (c = unitAt(end)) != u'\n' && c != u'\r')
            end += unit;
        if (end >= size) {
            lines.append({ pos, size, size });
            return lines;
        }
        qsizetype next = end + unit;
        if (c == u'\r' && next < size && unitAt(next) == u'\n')
            next += unit;
        lines.append({ pos, end, next });
        pos = next;
        if (pos >= size) {
            lines.append({ size, size, size });
            return lines;
        }
    }
}

// How many lines end in CR LF, in LF and in CR, in the order of LineEnds.
using LineEndCounts = std::array<qsizetype, 3>;
constexpr QStringView LineEnds[] = { u"\r\n", u"\n", u"\r" };

// The lines where every byte is one character, found in the bytes: half the memory of the
// text, sixteen at a time. The same rules as LineSplitter: one line more than line ends.
// Counts the kinds of line end on the way.
LineEndCounts singleByteLines(QByteArrayView bytes, QList<SourceLine> &lines)
{
    LineEndCounts ends {};
    const qsizetype size = bytes.size();
    const char *const data = bytes.data();
    if (size == 0)
        return ends;
    // Filled through a pointer: QList's append checks its room every line. The room is what
    // the first bytes' lines foretell and a quarter more, so that the file is not gone over
    // once more to count them; a file whose lines grow shorter further on grows the table.
    // Where that would be more than one line per 16 bytes, the lines are counted: the room
    // foretold by a file of many short lines first and long ones after could be far larger
    // than the file.
    constexpr qsizetype Sample = 64 * 1024;
    const qsizetype sampled = qMin(size, Sample);
    const qsizetype sampleEnds = countLineEnds(data, sampled);
    qsizetype room = sampleEnds * size / sampled * 5 / 4 + 16;
    if (sampled == size)
        room = sampleEnds + 1;
    else if (room > size / 16)
        room = countLineEnds(data, size) + 1;
    lines.resize(room);
    SourceLine *out = lines.data();
    SourceLine *last = out + lines.size() - 1; // room for the line after the last line end
    qsizetype pos = 0;
    forEachLineEnd(data, size, [&](qsizetype at) {
        if (Q_UNLIKELY(out == last)) {
            const qsizetype filled = out - lines.data();
            lines.resize(2 * lines.size());
            out = lines.data() + filled;
            last = lines.data() + lines.size() - 1;
        }
        // A CR before an LF is never a line end of its own, so it is this line's.
        const bool pair = data[at] == '\n' && at > pos && data[at - 1] == '\r';
        const qsizetype end = pair ? at - 1 : at;
        ++ends[pair ? 0 : data[at] == '\n' ? 1 : 2];
        *out++ = SourceLine::of(pos, end, at + 1, pos, end);
        pos = at + 1;
    });
    *out++ = SourceLine::of(pos, size, size, pos, size);
    Q_ASSERT(out <= lines.data() + lines.size());
    lines.resize(out - lines.data());
    return ends;
}

// Bytes 0A: one per line in most packs (a UTF-16 file may have a few more), found by memchr,
// which is far quicker than a count over the text.
qsizetype lineFeeds(QByteArrayView bytes)
{
    qsizetype count = 0;
    if (bytes.isEmpty())
        return count; // memchr must not see the null data of an empty array
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while ((at = static_cast<const char *>(std::memchr(at, '\n', end - at)))) {
        ++count;
        ++at;
    }
    return count;
}

LineEndCounts lineEndsOf(const PackSource &source)
{
    LineEndCounts counts {};
    const int unit = codeUnitBytes(source.encoding);
    for (const SourceLine &line : source.lines) {
        const qsizetype length = (line.next - line.end) / unit;
        if (length == 2)
            ++counts[0];
        else if (length == 1)
            ++counts[source.text.at(line.textEnd) == u'\n' ? 1 : 2];
    }
    return counts;
}

QByteArray mostUsedLineEnd(const LineEndCounts &counts, PackEncoding encoding)
{
    int most = 0;
    for (int i = 1; i < 3; ++i) {
        if (counts[i] > counts[most])
            most = i;
    }
    QByteArray bytes;
    appendEncoded(LineEnds[most], encoding, bytes, nullptr);
    return bytes;
}

} // namespace

std::shared_ptr<PackSource> makePackSource(QByteArray bytes)
{
    Q_ASSERT(bytes.size() <= MaxPackFileSize); // the line table's offsets are 32 bits
    auto source = std::make_shared<PackSource>();
    source->text = decodePackBytes(bytes, &source->encoding);
    source->bytes = std::move(bytes);
    const PackEncoding encoding = source->encoding;
    const qsizetype markSize = byteOrderMark(encoding).size();
    const int unit = codeUnitBytes(encoding);

    QList<SourceLine> &lines = source->lines;
    std::optional<LineEndCounts> ends; // counted on the way where the lines are found in bytes
    LineSplitter splitter(source->text);
    QStringView line;
    const QChar *const text = source->text.constData();
    // Where every character is one code unit of the bytes, the byte offsets follow from the
    // text offsets; otherwise (UTF-8) the bytes are scanned on their own and the lines paired.
    const bool oneUnitEach = encoding != PackEncoding::Utf8 && encoding != PackEncoding::Utf8Bom
        && source->text.size() * unit == source->bytes.size() - markSize;
    if (oneUnitEach && unit == 1 && markSize == 0) {
        ends = singleByteLines(source->bytes, lines);
        source->bytesAreText = true;
    } else if (oneUnitEach) {
        lines.reserve(lineFeeds(source->bytes) + 1);
        const auto byteAt = [&](qsizetype textAt) {
            return markSize + textAt * unit;
        };
        qsizetype textSize = source->text.size();
        while (splitter.next(line)) {
            const qsizetype begin = line.data() - text;
            const qsizetype end = begin + line.size();
            qsizetype next = end;
            if (next < textSize)
                next += (text[next] == u'\r' && next + 1 < textSize && text[next + 1] == u'\n') ? 2
                                                                                                : 1;
            lines.append(SourceLine::of(byteAt(begin), byteAt(end), byteAt(next), begin, end));
        }
    } else {
        const QList<ByteLine> inBytes
            = byteLines(source->bytes, markSize, unit, encoding == PackEncoding::Utf16BeBom);
        lines.reserve(inBytes.size());
        qsizetype i = 0;
        while (splitter.next(line) && i < inBytes.size()) {
            const qsizetype begin = line.data() - text;
            const ByteLine &b = inBytes.at(i++);
            lines.append(SourceLine::of(b.begin, b.end, b.next, begin, begin + line.size()));
        }
        if (lines.size() != inBytes.size() || splitter.next(line)) {
            // A decoder that took a line end into a broken sequence: each line is decoded on
            // its own, so that text and bytes agree line by line.
            lines.clear();
            QString rebuilt;
            for (const ByteLine &b : inBytes) {
                const QByteArrayView body
                    = QByteArrayView(source->bytes).sliced(b.begin, b.end - b.begin);
                const qsizetype begin = rebuilt.size();
                rebuilt += decodeAs(body, encoding);
                lines.append(SourceLine::of(b.begin, b.end, b.next, begin, rebuilt.size()));
                rebuilt += decodeAs(
                    QByteArrayView(source->bytes).sliced(b.end, b.next - b.end), encoding);
            }
            source->text = std::move(rebuilt);
        }
    }
    source->lineEnd = mostUsedLineEnd(ends ? *ends : lineEndsOf(*source), encoding);
    return source;
}
