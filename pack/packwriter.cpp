// SPDX-License-Identifier: GPL-3.0-or-later
#include "packwriter.h"

#include "cp1251bytes.h"
#include "filebytes.h"
#include "piecewriter.h"
#include "slicedsave.h"
#include "sourcewriter.h"
#include "writerform.h"

#include <cstring>
#include <functional>
#include <optional>

namespace {

using WriterForm::LineEnd;

// The length of the whole text, so that it can be made without growing.
qsizetype textSize(const SmilePack &pack, qsizetype entries)
{
    qsizetype size = headerTextSize(pack);
    for (qsizetype i = 0; i < entries; ++i)
        size += entryLineSize(pack.Items.at(i));
    return size;
}

// Collects the text's pieces in a buffer and hands it on whenever it is full. Appending half
// a million small pieces one by one to a QString costs more than writing the file.
class TextChunks
{
public:
    using Sink = std::function<void(QStringView)>;

    TextChunks(qsizetype size, Sink sink)
        : m_buffer(size, Qt::Uninitialized)
        , m_sink(std::move(sink))
    { }

    void put(QStringView piece)
    {
        while (!piece.isEmpty()) {
            const qsizetype n = qMin(piece.size(), m_buffer.size() - m_used);
            std::memcpy(m_buffer.data() + m_used, piece.data(), n * sizeof(QChar));
            m_used += n;
            piece = piece.sliced(n);
            if (m_used == m_buffer.size())
                flush();
        }
    }

    void put(QLatin1StringView piece)
    {
        QChar *const buffer = m_buffer.data();
        while (!piece.isEmpty()) {
            const qsizetype n = qMin(piece.size(), m_buffer.size() - m_used);
            for (qsizetype i = 0; i < n; ++i)
                buffer[m_used + i] = QLatin1Char(piece[i]);
            m_used += n;
            piece = piece.sliced(n);
            if (m_used == m_buffer.size())
                flush();
        }
    }

    void flush()
    {
        if (m_used > 0)
            m_sink(QStringView(m_buffer.constData(), m_used));
        m_used = 0;
    }

private:
    QString m_buffer;
    qsizetype m_used = 0;
    Sink m_sink;
};

// The header lines and the blank lines after them.
template<typename Sink> void writeHeader(const SmilePack &pack, Sink &text)
{
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        putHeaderLine(text, field, pack.header(field));
        text.put(LineEnd);
    }
    text.put(LineEnd);
    text.put(LineEnd);
}

// The lines of entries [begin, end).
template<typename Sink>
void writeEntries(const SmilePack &pack, qsizetype begin, qsizetype end, Sink &text)
{
    const SmileItem *const items = pack.Items.constData();
    for (qsizetype i = begin; i < end; ++i) {
        if (i + PrefetchAhead < end)
            prefetchFields(items[i + PrefetchAhead]);
        putEntryLine(text, items[i]);
        text.put(LineEnd);
    }
}

template<typename Sink> void writeText(const SmilePack &pack, qsizetype entries, Sink &text)
{
    writeHeader(pack, text);
    writeEntries(pack, 0, entries, text);
    text.flush();
}

constexpr qsizetype ChunkSize = 32 * 1024;

QByteArray encodedText(const SmilePack &pack, PackEncoding encoding, bool *fits)
{
    const qsizetype entries = pack.entriesInUse();
    const qsizetype size = textSize(pack, entries);
    if (encoding == PackEncoding::Windows1251) {
        Cp1251Bytes direct(size);
        writeText(pack, entries, direct);
        if (auto bytes = direct.take(fits))
            return std::move(*bytes);
    }
    PackTextEncoder encoder(encoding);
    QByteArray bytes;
    bytes.reserve(encoding == PackEncoding::Windows1251 ? size : 2 * size + 4);
    TextChunks text(
        qMin(size, ChunkSize) + 1, [&](QStringView chunk) { encoder.append(chunk, bytes); });
    writeText(pack, entries, text);
    // An empty text still carries its byte order mark.
    encoder.append(QStringView(), bytes);
    if (fits)
        *fits = encoder.fits();
    return bytes;
}

} // namespace

QString packText(const SmilePack &pack)
{
    const qsizetype entries = pack.entriesInUse();
    QString whole;
    whole.reserve(textSize(pack, entries));
    TextChunks text(ChunkSize, [&](QStringView chunk) { whole.append(chunk); });
    writeText(pack, entries, text);
    return whole;
}

QByteArray packBytes(const SmilePack &pack, PackEncoding *written)
{
    PackEncoding encoding = pack.encoding;
    const auto make = [&pack](PackEncoding in, bool *fits) {
        return pack.source ? sourcePackBytes(pack, in, fits) : encodedText(pack, in, fits);
    };
    QByteArray bytes;
    bool fits = true;
    if (pack.source && isUnchangedSource(pack)) {
        // Nothing to write anew: the bytes that were read, whatever they hold.
        bytes = pack.source->bytes;
        encoding = pack.source->encoding;
    } else {
        bytes = make(encoding, &fits);
        // What is written must read back as written: a character that Windows-1251 lacks, or
        // Windows-1251 bytes that the reader would take for UTF-8, send the whole file to
        // UTF-8 with a mark.
        if (encoding == PackEncoding::Windows1251
            && (!fits || detectPackEncoding(bytes) != PackEncoding::Windows1251)) {
            encoding = PackEncoding::Utf8Bom;
            bytes = make(encoding, nullptr);
        }
    }
    if (written)
        *written = encoding;
    return bytes;
}

bool makeNewPackPart(const SmilePack &pack, bool header, qsizetype begin, qsizetype end,
    const std::function<bool(QByteArrayView)> &sink)
{
    // Enough to make each write cheap, few enough to stay in the cache while written.
    constexpr qsizetype StreamChunk = 256 * 1024;
    Cp1251Bytes bytes(StreamChunk, sink);
    if (header)
        writeHeader(pack, bytes);
    writeEntries(pack, begin, end, bytes);
    bytes.flush();
    return bytes.whole() && bytes.fits();
}

namespace {

// A new Windows-1251 pack written as its bytes are made: the file is never whole in memory.
// Nothing when its bytes would not read back as written; the caller then writes it as
// packBytes makes it.
std::optional<PackError> saveMadeInSlices(const SmilePack &pack)
{
    SafeFileWriter file(pack.PackFile);
    if (PackError error = file.open())
        return error;
    const SlicedSave saved = writeNewPackInSlices(
        pack, [&file](qint64 at, QByteArrayView bytes) { return file.writeAt(at, bytes); });
    if (saved.error)
        return saved.error;
    if (!saved.readsBack) {
        file.cancel();
        return std::nullopt;
    }
    return file.commit();
}

// A pack read from a file and changed, written as its pieces come: the unchanged runs straight
// from the bytes read. Nothing when its bytes would not read back as written; the caller then
// writes it as packBytes makes it.
std::optional<PackError> saveSourceInPieces(const SmilePack &pack)
{
    SafeFileWriter file(pack.PackFile);
    if (PackError error = file.open())
        return error;
    PieceWriter writer(file);
    bool fits = true;
    writeSourcePack(
        pack, pack.encoding, [&writer](QByteArrayView piece) { writer.put(piece); }, &fits);
    if (PackError failed = writer.finish())
        return failed;
    if (pack.encoding == PackEncoding::Windows1251
        && (!fits || writer.encoding() != PackEncoding::Windows1251)) {
        file.cancel();
        return std::nullopt;
    }
    return file.commit();
}

} // namespace

PackError SavePack(const SmilePack &pack)
{
    if (pack.source) {
        // Nothing to write anew: the bytes that were read, whatever they hold.
        if (isUnchangedSource(pack))
            return writeWholeFile(pack.PackFile, pack.source->bytes);
        if (std::optional<PackError> saved = saveSourceInPieces(pack))
            return *saved;
    } else if (pack.encoding == PackEncoding::Windows1251) {
        if (std::optional<PackError> saved = saveMadeInSlices(pack))
            return *saved;
    }
    return writeWholeFile(pack.PackFile, packBytes(pack));
}
