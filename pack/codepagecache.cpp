// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepagecache.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char Cp1251[] = "windows-1251";

// Each character's answer from ICU, 0 until asked: its byte, and whether the code page has it.
// Threads asking at once store the same answer.
enum : std::uint16_t { Byte = 0x100, Missing = 0x200, NotOneByte = 0x400 };
std::array<std::atomic<std::uint16_t>, 0x10000> encodedChars;

// Out of line: the loop that calls it stays small.
[[gnu::noinline]] std::uint16_t askIcu(char16_t c)
{
    // A converter of its own: hasError() stays set once a character went missing.
    QStringEncoder encoder(Cp1251);
    const QByteArray bytes = encoder.encode(QStringView(&c, 1));
    if (bytes.size() != 1)
        return NotOneByte;
    return std::uint16_t(uchar(bytes[0]) | Byte | (encoder.hasError() ? Missing : 0));
}

bool isSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

struct DecodedBytes
{
    std::array<char16_t, 256> chars {}; // ASCII as it is, the rest as ICU decodes it
    bool oneEach = true;
};

const DecodedBytes &decodedBytes()
{
    static const DecodedBytes table = [] {
        DecodedBytes made;
        for (int b = 0; b < 0x80; ++b)
            made.chars[b] = char16_t(b);
        QStringDecoder decoder(Cp1251);
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            const QString text = decoder.decode(QByteArrayView(&byte, 1));
            if (text.size() != 1)
                made.oneEach = false;
            else
                made.chars[b] = text.at(0).unicode();
        }
        return made;
    }();
    return table;
}

// The code page puts the 64 letters U+0410..U+044F (А..я, most of a Russian pack's text) at
// 0xC0..0xFF in order: they are shifted sixteen at a time rather than looked up, once ICU has
// given each of them that byte and that character back.
constexpr char16_t FirstLetter = 0x0410;
constexpr int FirstLetterByte = 0xC0;
constexpr int Letters = 64;

bool lettersInOrder()
{
    static const bool inOrder = [] {
        const DecodedBytes &table = decodedBytes();
        if (!table.oneEach)
            return false;
        for (int k = 0; k < Letters; ++k) {
            const auto c = char16_t(FirstLetter + k);
            if (table.chars[FirstLetterByte + k] != c
                || askIcu(c) != std::uint16_t((FirstLetterByte + k) | Byte))
                return false;
        }
        return true;
    }();
    return inOrder;
}

// The byte of one character from 0x80 on; false for one that must go to ICU with its text.
inline bool encodeOne(char16_t c, char &out, bool &allFit)
{
    if (isSurrogate(c))
        return false;
    std::uint16_t known = encodedChars[c].load(std::memory_order_relaxed);
    if (!known) {
        known = askIcu(c);
        encodedChars[c].store(known, std::memory_order_relaxed);
    }
    if (known & NotOneByte)
        return false;
    if (known & Missing)
        allFit = false;
    out = char(known & 0xFF);
    return true;
}

} // namespace

bool encodeCp1251Cached(QStringView text, char *out, bool &fits)
{
    const char16_t *const in = text.utf16();
    const qsizetype size = text.size();
    bool allFit = true;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i highBits = _mm_set1_epi16(short(0xFF80));
    const __m128i letterStart = _mm_set1_epi16(short(FirstLetter));
    const __m128i letterBytes = _mm_set1_epi16(short(FirstLetterByte));
    const __m128i letterCount = _mm_set1_epi16(short(Letters));
    const __m128i lettersToo = _mm_set1_epi16(short(lettersInOrder() ? -1 : 0));
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(chunk, highBits), _mm_setzero_si128());
        const __m128i sinceStart = _mm_sub_epi16(chunk, letterStart);
        const __m128i letter = _mm_and_si128(lettersToo,
            _mm_andnot_si128(_mm_cmplt_epi16(sinceStart, _mm_setzero_si128()),
                _mm_cmplt_epi16(sinceStart, letterCount)));
        const __m128i narrowed = _mm_or_si128(_mm_andnot_si128(letter, chunk),
            _mm_and_si128(letter, _mm_add_epi16(sinceStart, letterBytes)));
        _mm_storel_epi64(
            reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(narrowed, narrowed));
        // ASCII and the letters are done; the other characters from 0x80 on (two mask bits
        // each) then get theirs.
        const __m128i done = _mm_or_si128(ascii, letter);
        for (unsigned rest = ~unsigned(_mm_movemask_epi8(done)) & 0x5555u; rest; rest &= rest - 1) {
            const qsizetype at = i + __builtin_ctz(rest) / 2;
            if (!encodeOne(in[at], out[at], allFit))
                return false;
        }
    }
#endif
    for (; i < size; ++i) {
        if (in[i] < 0x80)
            out[i] = char(in[i]);
        else if (!encodeOne(in[i], out[i], allFit))
            return false;
    }
    if (!allFit)
        fits = false;
    return true;
}

bool decodeCp1251Cached(QByteArrayView bytes, char16_t *out)
{
    const DecodedBytes &table = decodedBytes();
    if (!table.oneEach)
        return false;
    const uchar *const in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lettersToo = _mm_set1_epi8(char(lettersInOrder() ? -1 : 0));
    const __m128i toLetters = _mm_set1_epi16(short(FirstLetter - FirstLetterByte));
#endif
    while (i < size) {
#if defined(__SSE2__)
        if (i + 16 <= size) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            const __m128i zero = _mm_setzero_si128();
            // Bytes 0xC0..0xFF, the letters, are -64..-1 as signed bytes.
            const __m128i letter = _mm_and_si128(lettersToo,
                _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8(char(FirstLetterByte - 1))),
                    _mm_cmplt_epi8(chunk, zero)));
            // Widened, the letters moved up by (FirstLetter - FirstLetterByte).
            const __m128i lowShift = _mm_and_si128(_mm_unpacklo_epi8(letter, letter), toLetters);
            const __m128i highShift = _mm_and_si128(_mm_unpackhi_epi8(letter, letter), toLetters);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                _mm_add_epi16(_mm_unpacklo_epi8(chunk, zero), lowShift));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8),
                _mm_add_epi16(_mm_unpackhi_epi8(chunk, zero), highShift));
            // The other bytes from 0x80 on are then looked up.
            for (unsigned high = unsigned(_mm_movemask_epi8(_mm_andnot_si128(letter, chunk))); high;
                 high &= high - 1) {
                const int at = __builtin_ctz(high);
                out[i + at] = table.chars[in[i + at]];
            }
            i += 16;
            continue;
        }
#endif
        for (const qsizetype stop = qMin(size, i + 16); i < stop; ++i)
            out[i] = table.chars[in[i]];
    }
    return true;
}
