// SPDX-License-Identifier: GPL-3.0-or-later
#include "textcodec.h"

#include "codepagecache.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

constexpr char Cp1251[] = "windows-1251";

struct Mark
{
    QByteArrayView bytes;
    PackEncoding encoding;
};

// UTF-8 first: its mark is three bytes, the UTF-16 ones two.
constexpr std::array<Mark, 3> Marks { {
    { "\xEF\xBB\xBF", PackEncoding::Utf8Bom },
    { "\xFF\xFE", PackEncoding::Utf16LeBom },
    { "\xFE\xFF", PackEncoding::Utf16BeBom },
} };

std::optional<Mark> markOf(QByteArrayView bytes)
{
    for (const Mark &mark : Marks) {
        if (bytes.startsWith(mark.bytes))
            return mark;
    }
    return std::nullopt;
}

qsizetype firstNonAscii(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (static_cast<uchar>(bytes[i]) >= 0x80)
            return i;
    }
    return -1;
}

// Strict UTF-8 decoding that gives up at the first bad sequence, so that a Windows-1251
// file costs only the chunk holding its first non-ASCII byte. Chunks are cut at ASCII
// bytes, which never sit inside a sequence, so a stateless decoder per chunk also
// catches a sequence cut off at the end of the file.
bool decodeUtf8Strictly(QByteArrayView bytes, QString *text)
{
    constexpr qsizetype Chunk = 4096;
    QString out;
    QChar *end = nullptr;
    if (text) {
        out.resize(bytes.size());
        end = out.data();
    }
    QString scratch;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype cut = qMin(bytes.size(), pos + Chunk);
        while (cut < bytes.size() && static_cast<uchar>(bytes[cut]) >= 0x80)
            ++cut;
        const QByteArrayView piece = bytes.sliced(pos, cut - pos);
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        if (text) {
            end = decoder.appendToBuffer(end, piece);
        } else {
            scratch.resize(decoder.requiredSpace(piece.size()));
            decoder.appendToBuffer(scratch.data(), piece);
        }
        if (decoder.hasError())
            return false;
        pos = cut;
    }
    if (text) {
        out.truncate(end - out.constData());
        *text = std::move(out);
    }
    return true;
}

} // namespace

PackEncoding detectPackEncoding(QByteArrayView bytes)
{
    if (const auto mark = markOf(bytes))
        return mark->encoding;
    const qsizetype first = firstNonAscii(bytes);
    if (first >= 0 && decodeUtf8Strictly(bytes.sliced(first), nullptr))
        return PackEncoding::Utf8;
    return PackEncoding::Windows1251;
}

PackEncodingDetector::PackEncodingDetector()
    : m_decoder(QStringConverter::Utf8)
{ }

void PackEncodingDetector::append(QByteArrayView piece)
{
    constexpr qsizetype MarkReach = 3;
    if (m_head.size() < MarkReach)
        m_head += piece.first(qMin(piece.size(), MarkReach - m_head.size()));
    if (m_invalid)
        return;
    if (!m_nonAscii) {
        // The bytes before the first non-ASCII one are valid UTF-8 whatever follows.
        const qsizetype first = firstNonAscii(piece);
        if (first < 0)
            return;
        m_nonAscii = true;
        piece = piece.sliced(first);
    }
    // A step at a time: Windows-1251 bytes give up at their first non-ASCII byte, and a large
    // piece (a run of a file written as read) is not decoded whole for it.
    constexpr qsizetype Step = 64 * 1024;
    for (qsizetype at = 0; at < piece.size(); at += Step) {
        const QByteArrayView part = piece.sliced(at, qMin(Step, piece.size() - at));
        m_scratch.resize(m_decoder.requiredSpace(part.size()));
        m_decoder.appendToBuffer(m_scratch.data(), part);
        if (m_decoder.hasError()) {
            m_invalid = true;
            return;
        }
    }
    constexpr qsizetype SequenceReach = 3;
    m_tail = (m_tail + piece.last(qMin(piece.size(), SequenceReach)).toByteArray())
                 .right(SequenceReach);
}

PackEncoding PackEncodingDetector::encoding() const
{
    if (const auto mark = markOf(m_head))
        return mark->encoding;
    if (!m_nonAscii || m_invalid)
        return PackEncoding::Windows1251;
    // A sequence cut off at the end, which the decoder still holds for a next piece: its lead
    // byte is among the last three, with fewer bytes after it than it needs.
    for (qsizetype at = m_tail.size() - 1; at >= 0; --at) {
        const auto byte = static_cast<uchar>(m_tail.at(at));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        const qsizetype needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return m_tail.size() - at < needs ? PackEncoding::Windows1251 : PackEncoding::Utf8;
    }
    return PackEncoding::Utf8;
}

QString decodePackBytes(QByteArrayView bytes, PackEncoding *detected)
{
    // A second mark right after the first is text, so the decoders must keep it.
    constexpr auto KeepMark = QStringConverter::Flag::ConvertInitialBom;
    PackEncoding encoding = PackEncoding::Windows1251;
    QString text;
    if (const auto mark = markOf(bytes)) {
        encoding = mark->encoding;
        const QByteArrayView body = bytes.sliced(mark->bytes.size());
        const auto kind = encoding == PackEncoding::Utf8Bom ? QStringConverter::Utf8
            : encoding == PackEncoding::Utf16LeBom          ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE;
        text = QStringDecoder(kind, KeepMark | QStringConverter::Flag::Stateless).decode(body);
    } else {
        const bool ascii = firstNonAscii(bytes) < 0;
        if (ascii) {
            // ASCII is the same in Windows-1251, and Latin-1 decoding is far quicker.
            text = QString::fromLatin1(bytes);
        } else if (decodeUtf8Strictly(bytes, &text)) {
            encoding = PackEncoding::Utf8;
        } else {
            // ICU's table gives every byte a character (0x98, undefined in the code page,
            // becomes U+0098), and the encoder maps each of them back to the same byte.
            text = QString(bytes.size(), Qt::Uninitialized);
            if (!decodeCp1251Cached(bytes, reinterpret_cast<char16_t *>(text.data())))
                text = QStringDecoder(Cp1251).decode(bytes);
        }
    }
    if (detected)
        *detected = encoding;
    return text;
}

QString decodeAs(QByteArrayView bytes, PackEncoding encoding)
{
    // A mark inside a file is text.
    constexpr auto Flags = QStringConverter::Flag::ConvertInitialBom;
    switch (encoding) {
    case PackEncoding::Windows1251:
        return QStringDecoder(Cp1251, Flags).decode(bytes);
    case PackEncoding::Utf8:
    case PackEncoding::Utf8Bom:
        return QStringDecoder(QStringConverter::Utf8, Flags).decode(bytes);
    case PackEncoding::Utf16LeBom:
        return QStringDecoder(QStringConverter::Utf16LE, Flags).decode(bytes);
    case PackEncoding::Utf16BeBom:
        break;
    }
    return QStringDecoder(QStringConverter::Utf16BE, Flags).decode(bytes);
}

namespace {

const char *encoderName(PackEncoding encoding)
{
    switch (encoding) {
    case PackEncoding::Windows1251:
        return Cp1251;
    case PackEncoding::Utf8:
    case PackEncoding::Utf8Bom:
        return "UTF-8";
    case PackEncoding::Utf16LeBom:
        return "UTF-16LE";
    case PackEncoding::Utf16BeBom:
        return "UTF-16BE";
    }
    return "";
}

QStringConverter::Flags encoderFlags(PackEncoding encoding, bool withMark)
{
    return withMark && !byteOrderMark(encoding).isEmpty() ? QStringConverter::Flag::WriteBom
                                                          : QStringConverter::Flag::Default;
}

} // namespace

QByteArrayView byteOrderMark(PackEncoding encoding)
{
    for (const Mark &mark : Marks) {
        if (mark.encoding == encoding)
            return mark.bytes;
    }
    return {};
}

PackTextEncoder::PackTextEncoder(PackEncoding encoding, bool withMark)
    : m_encoding(encoding)
    , m_encoder(encoderName(encoding), encoderFlags(encoding, withMark))
    , m_fits(m_encoder.isValid())
{ }

void PackTextEncoder::append(QStringView piece, QByteArray &bytes)
{
    if (!m_encoder.isValid())
        return;
    const qsizetype at = bytes.size();
    // While ICU holds the first half of a surrogate pair, what follows must go to ICU too.
    if (m_encoding == PackEncoding::Windows1251 && !m_icuHoldsHalf) {
        bytes.resize(at + piece.size());
        if (encodeCp1251Cached(piece, bytes.data() + at, m_fits))
            return;
        bytes.truncate(at);
    }
    // Room for the byte order mark too, which the first piece brings.
    constexpr qsizetype MarkRoom = 4;
    bytes.resize(at + m_encoder.requiredSpace(piece.size()) + MarkRoom);
    char *end = m_encoder.appendToBuffer(bytes.data() + at, piece);
    bytes.truncate(end - bytes.constData());
    m_icuHoldsHalf = !piece.isEmpty() && QChar::isHighSurrogate(piece.back().unicode());
    // ICU writes byte 0x1A for each character that Windows-1251 lacks and marks it with
    // hasError(), which is set only once the bytes have been made.
    if (m_encoder.hasError())
        m_fits = false;
}

QByteArray encodePackText(QStringView text, PackEncoding encoding, bool *fits)
{
    PackTextEncoder encoder(encoding);
    QByteArray bytes;
    encoder.append(text, bytes);
    if (fits)
        *fits = encoder.fits();
    return bytes;
}

void appendEncoded(QStringView text, PackEncoding encoding, QByteArray &bytes, bool *fits)
{
    PackTextEncoder encoder(encoding, false);
    encoder.append(text, bytes);
    if (fits && !encoder.fits())
        *fits = false;
}

QLatin1StringView encodingName(PackEncoding encoding)
{
    switch (encoding) {
    case PackEncoding::Windows1251:
        return QLatin1StringView("windows-1251");
    case PackEncoding::Utf8:
        return QLatin1StringView("utf-8");
    case PackEncoding::Utf8Bom:
        return QLatin1StringView("utf-8-bom");
    case PackEncoding::Utf16LeBom:
        return QLatin1StringView("utf-16le-bom");
    case PackEncoding::Utf16BeBom:
        return QLatin1StringView("utf-16be-bom");
    }
    return {};
}

std::optional<PackEncoding> encodingFromName(QStringView name)
{
    for (PackEncoding encoding : { PackEncoding::Windows1251, PackEncoding::Utf8,
             PackEncoding::Utf8Bom, PackEncoding::Utf16LeBom, PackEncoding::Utf16BeBom }) {
        if (name.compare(encodingName(encoding), Qt::CaseInsensitive) == 0)
            return encoding;
    }
    return std::nullopt;
}
