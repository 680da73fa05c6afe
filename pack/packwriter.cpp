#include "packwriter.h"

#include "charscan.h"
#include "codepagecache.h"
#include "filebytes.h"
#include "sourcewriter.h"
#include "writerform.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr QLatin1StringView LineEnd("\r\n");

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
// Made whole (the bytes grow as needed), or handed to a sink a chunk at a time, which stops
// the work by returning false; a chunk's bytes stay in the cache while they are written.
class Cp1251Bytes
{
public:
    using Sink = std::function<bool(QByteArrayView)>;

    explicit Cp1251Bytes(qsizetype size, Sink sink = {})
        : m_bytes(size, Qt::Uninitialized)
        , m_at(m_bytes.data())
        , m_end(m_at + m_bytes.size())
        , m_sink(std::move(sink))
    { }

    void put(QStringView piece)
    {
        while (!stopped()) {
            const qsizetype n = room(piece.size());
            char *const out = m_at;
            m_at += n;
            // Most pieces are ASCII through and through: copied here, without a call.
            const qsizetype ascii = copyAsciiPrefix(piece.utf16(), n, out);
            if (ascii < n)
                m_whole = encodeCp1251Cached(piece.sliced(ascii, n - ascii), out + ascii, m_fits);
            if (n == piece.size())
                return;
            piece = piece.sliced(n);
        }
    }

    void put(QLatin1StringView piece)
    {
        // The form's own pieces are a few bytes of a size known here: no call.
        if (Q_LIKELY(m_end - m_at >= piece.size())) {
            std::memcpy(m_at, piece.data(), piece.size());
            m_at += piece.size();
            return;
        }
        while (!stopped()) {
            const qsizetype n = room(piece.size());
            std::memcpy(m_at, piece.data(), n);
            m_at += n;
            if (n == piece.size())
                return;
            piece = piece.sliced(n);
        }
    }

    // The rest to the sink.
    void flush()
    {
        if (m_sink && !stopped() && m_at != m_bytes.constData()) {
            m_whole = m_sink(QByteArrayView(m_bytes.constData(), m_at));
            m_at = m_bytes.data();
        }
    }

    // False once a character had to go to ICU (or the sink stopped the work).
    bool whole() const { return m_whole; }
    bool fits() const { return m_fits; }

    // Made whole: empty when a character had to go to ICU.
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
    // Work handed to a sink ends at a character the code page lacks: the file goes to UTF-8.
    bool stopped() const { return !m_whole || (m_sink && !m_fits); }

    // How many of the next `more` bytes fit at m_at: all of them when made whole, else as
    // many as a chunk holds.
    qsizetype room(qsizetype more)
    {
        if (Q_LIKELY(m_end - m_at >= more))
            return more;
        if (m_sink) {
            flush();
            return qMin(more, m_end - m_at);
        }
        const qsizetype used = m_at - m_bytes.constData();
        m_bytes.resize(2 * (used + more));
        m_at = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
        return more;
    }

    QByteArray m_bytes;
    // The bytes' own memory, not asked of m_bytes again at every piece.
    char *m_at;
    char *m_end;
    Sink m_sink;
    bool m_whole = true;
    bool m_fits = true;
};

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

namespace {

// Bytes of a new pack written at a time: enough to make each write cheap, few enough to stay
// in the cache while they are written.
constexpr qsizetype StreamChunk = 256 * 1024;

// Writes the chunks handed to it in order, on a thread of its own once there is more than
// one, so that the next chunk is made while the last is written: making a large pack's bytes
// costs about as much as writing them. At most Queued chunks wait; their buffers are reused.
class ChunkWriter
{
public:
    explicit ChunkWriter(SafeFileWriter &file)
        : m_file(file)
    { }
    ChunkWriter(const ChunkWriter &) = delete;
    ChunkWriter &operator=(const ChunkWriter &) = delete;
    ~ChunkWriter() { finish(); }

    // False once a write failed: the rest is not worth making.
    bool hand(QByteArrayView chunk)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_queue.size() < Queued || m_error; });
        if (m_error)
            return false;
        QByteArray buffer;
        if (!m_spare.empty()) {
            buffer = std::move(m_spare.back());
            m_spare.pop_back();
        }
        buffer.resize(chunk.size()); // keeps the room of a buffer used before
        std::memcpy(buffer.data(), chunk.data(), chunk.size());
        m_queue.push_back(std::move(buffer));
        // A pack of one chunk is written without a thread, at finish().
        if (!m_thread.joinable() && m_queue.size() > 1)
            m_thread = std::thread([this] { run(); });
        m_ready.notify_one();
        return true;
    }

    // Waits until every chunk handed over is written; the first failure, if any.
    PackError finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ready.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        else
            run();
        return m_error;
    }

    // What the chunks written read as, together; known after finish().
    PackEncoding encoding() const { return m_detected.encoding(); }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_error) {
            m_ready.wait(lock, [this] { return !m_queue.empty() || m_done; });
            if (m_queue.empty())
                return;
            QByteArray chunk = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            m_detected.append(chunk);
            PackError error = m_file.write(chunk);
            lock.lock();
            m_error = std::move(error);
            m_spare.push_back(std::move(chunk));
            m_room.notify_one();
        }
    }

    static constexpr std::size_t Queued = 2;

    SafeFileWriter &m_file;
    PackEncodingDetector m_detected; // the writing thread's alone
    std::mutex m_mutex;
    std::condition_variable m_ready; // a chunk waits, or the last was handed over
    std::condition_variable m_room; // a chunk was written
    std::deque<QByteArray> m_queue;
    std::vector<QByteArray> m_spare;
    bool m_done = false;
    PackError m_error;
    std::thread m_thread;
};

// A new Windows-1251 pack written as its bytes are made: the file is never whole in memory.
// Nothing when its bytes would not read back as written; the caller then writes it as
// packBytes makes it.
std::optional<PackError> saveMadeInChunks(const SmilePack &pack)
{
    SafeFileWriter file(pack.PackFile);
    if (PackError error = file.open())
        return error;
    ChunkWriter writer(file);
    Cp1251Bytes bytes(StreamChunk, [&](QByteArrayView chunk) { return writer.hand(chunk); });
    writeText(pack, pack.entriesInUse(), bytes);
    if (PackError failed = writer.finish())
        return failed;
    if (!bytes.whole() || !bytes.fits() || writer.encoding() != PackEncoding::Windows1251) {
        file.cancel();
        return std::nullopt;
    }
    return file.commit();
}

} // namespace

PackError SavePack(const SmilePack &pack)
{
    if (!pack.source && pack.encoding == PackEncoding::Windows1251) {
        if (std::optional<PackError> saved = saveMadeInChunks(pack))
            return *saved;
    }
    return writeWholeFile(pack.PackFile, packBytes(pack));
}
