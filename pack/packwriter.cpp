#include "packwriter.h"

#include "charscan.h"
#include "codepagecache.h"
#include "filebytes.h"
#include "sourcewriter.h"
#include "writerform.h"

#include <cstring>
#include <functional>
#include <optional>

namespace {

constexpr QLatin1StringView LineEnd("\r\n");

// Entries written: 0 .. Count-1, and never past the end of the table.
qsizetype entriesToWrite(const SmilePack &pack)
{
    return qBound(qsizetype(0), qsizetype(pack.Count), pack.Items.size());
}

// The length of the whole text, so that it can be made without growing.
qsizetype textSize(const SmilePack &pack, qsizetype entries)
{
    qsizetype size = 2 * LineEnd.size();
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        const qsizetype quotes = field == HeaderField::SelectionSize ? 0 : 2;
        size += headerKey(field).size() + WriterForm::Equals.size() + quotes
            + pack.header(field).size() + LineEnd.size();
    }
    constexpr qsizetype EntryFrame = 9 + 6 + 2 + 2 + 2 + 2;
    for (qsizetype i = 0; i < entries; ++i) {
        const SmileItem &item = pack.Items.at(i);
        size += EntryFrame + (item.Hidden ? 1 : 0) + item.Path.size() + item.Value.size()
            + item.Smiles.size() + item.PasteSmile.size();
    }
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

template<typename Sink> void writeText(const SmilePack &pack, qsizetype entries, Sink &text)
{
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        putHeaderLine(text, field, pack.header(field));
        text.put(LineEnd);
    }
    text.put(LineEnd);
    text.put(LineEnd);
    // Each field of an entry made in the editor is a block of its own somewhere on the heap:
    // asked for a few entries ahead, its characters are there by the time they are written.
    constexpr qsizetype Ahead = 8;
    const SmileItem *const items = pack.Items.constData();
    for (qsizetype i = 0; i < entries; ++i) {
        if (i + Ahead < entries) {
            const SmileItem &later = items[i + Ahead];
            for (int f = 0; f < EntryFieldCount; ++f)
                __builtin_prefetch(later.field(EntryField(f)).constData());
        }
        putEntryLine(text, items[i]);
        text.put(LineEnd);
    }
    text.flush();
}

constexpr qsizetype ChunkSize = 32 * 1024;

// Windows-1251 made straight into the bytes, one byte per character: no text is made first,
// which costs more than the bytes themselves. Gives up at a character that must go to ICU.
class Cp1251Bytes
{
public:
    explicit Cp1251Bytes(qsizetype size)
        : m_bytes(size, Qt::Uninitialized)
        , m_at(m_bytes.data())
        , m_end(m_at + m_bytes.size())
    { }

    void put(QStringView piece)
    {
        if (!m_whole)
            return;
        const qsizetype size = piece.size();
        char *const out = room(size);
        m_at = out + size;
        // Most pieces are ASCII through and through: copied here, without a call.
        const qsizetype ascii = copyAsciiPrefix(piece.utf16(), size, out);
        if (ascii < size)
            m_whole = encodeCp1251Cached(piece.sliced(ascii), out + ascii, m_fits);
    }

    void put(QLatin1StringView piece)
    {
        char *const out = room(piece.size());
        std::memcpy(out, piece.data(), piece.size());
        m_at = out + piece.size();
    }

    void flush() { }

    // Empty when a character had to go to ICU.
    std::optional<QByteArray> take(bool *fits)
    {
        if (!m_whole)
            return std::nullopt;
        if (fits)
            *fits = m_fits;
        m_bytes.truncate(m_at - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    // Where the next `more` bytes go.
    char *room(qsizetype more)
    {
        if (Q_UNLIKELY(m_end - m_at < more)) {
            const qsizetype used = m_at - m_bytes.constData();
            m_bytes.resize(2 * (used + more));
            m_at = m_bytes.data() + used;
            m_end = m_bytes.data() + m_bytes.size();
        }
        return m_at;
    }

    QByteArray m_bytes;
    // The bytes' own memory, not asked of m_bytes again at every piece.
    char *m_at;
    char *m_end;
    bool m_whole = true;
    bool m_fits = true;
};

QByteArray encodedText(const SmilePack &pack, PackEncoding encoding, bool *fits)
{
    const qsizetype entries = entriesToWrite(pack);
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
    const qsizetype entries = entriesToWrite(pack);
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

PackError SavePack(const SmilePack &pack)
{
    return writeWholeFile(pack.PackFile, packBytes(pack));
}
