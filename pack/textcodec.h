// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

// The encodings a pack file can be read in and written back in.
enum class PackEncoding { Windows1251, Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

// Bytes per code unit: 2 for UTF-16, 1 for the others.
inline int codeUnitBytes(PackEncoding encoding)
{
    return encoding == PackEncoding::Utf16LeBom || encoding == PackEncoding::Utf16BeBom ? 2 : 1;
}

// Decodes a whole file: a byte order mark decides; otherwise valid UTF-8 holding non-ASCII
// bytes is UTF-8, and anything else Windows-1251. The mark is not part of the text.
QString decodePackBytes(QByteArrayView bytes, PackEncoding *detected = nullptr);
// Decodes bytes known to be in encoding, without a mark (a piece from inside a file).
QString decodeAs(QByteArrayView bytes, PackEncoding encoding);
// The encoding decodePackBytes would take for bytes, without decoding all of them.
PackEncoding detectPackEncoding(QByteArrayView bytes);

// detectPackEncoding of bytes handed over piece by piece, without keeping them: a file
// written in pieces is checked as it goes, as it would be read back.
class PackEncodingDetector
{
public:
    PackEncodingDetector();
    PackEncodingDetector(const PackEncodingDetector &) = delete;
    PackEncodingDetector &operator=(const PackEncodingDetector &) = delete;

    void append(QByteArrayView piece);
    // What detectPackEncoding gives for all the pieces so far, together.
    PackEncoding encoding() const;
    // A byte from 0x80 on was among them.
    bool sawNonAscii() const { return m_nonAscii; }

private:
    QByteArray m_head; // the first bytes, as far as a mark reaches
    bool m_nonAscii = false;
    bool m_invalid = false; // not UTF-8: no later byte can change that
    QByteArray m_tail; // the last bytes checked, as far as a sequence reaches
    // Strict, and carrying a sequence cut between pieces over to the next one.
    QStringDecoder m_decoder;
    QString m_scratch;
};

// Encodes text in the given encoding, with its byte order mark where it has one.
// For Windows-1251, *fits is set false when a character has no byte in that code page.
QByteArray encodePackText(QStringView text, PackEncoding encoding, bool *fits = nullptr);
// The same without the mark: a piece of text inside a file, appended to bytes.
void appendEncoded(QStringView text, PackEncoding encoding, QByteArray &bytes, bool *fits);
// The byte order mark of the encoding; empty for those without one.
QByteArrayView byteOrderMark(PackEncoding encoding);

// Encodes a text handed over piece by piece into the same bytes as encodePackText gives for
// the whole, so that a large pack never needs its whole text and its bytes at once.
class PackTextEncoder
{
public:
    // Without its mark, the encoder gives the bytes of text in the middle of a file.
    explicit PackTextEncoder(PackEncoding encoding, bool withMark = true);
    PackTextEncoder(const PackTextEncoder &) = delete;
    PackTextEncoder &operator=(const PackTextEncoder &) = delete;

    void append(QStringView piece, QByteArray &bytes);
    // False once a character had no byte in Windows-1251.
    bool fits() const { return m_fits; }

private:
    PackEncoding m_encoding;
    // Made in place: in Qt 6.4 a moved QStringEncoder for windows-1251 still encodes but no
    // longer reports missing characters through hasError().
    QStringEncoder m_encoder;
    bool m_fits;
    bool m_icuHoldsHalf = false;
};

// "windows-1251", "utf-8", "utf-8-bom", "utf-16le-bom", "utf-16be-bom"
QLatin1StringView encodingName(PackEncoding encoding);
std::optional<PackEncoding> encodingFromName(QStringView name);
