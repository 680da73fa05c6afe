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

} // namespace

bool encodeCp1251Cached(QStringView text, char *out, bool &fits)
{
    const char16_t *const in = text.utf16();
    const qsizetype size = text.size();
    bool allFit = true;
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        if (i + 8 <= size) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            const __m128i high = _mm_and_si128(chunk, _mm_set1_epi16(short(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(
                    reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(chunk, chunk));
                i += 8;
                continue;
            }
        }
#endif
        for (const qsizetype stop = qMin(size, i + 8); i < stop; ++i) {
            const char16_t c = in[i];
            if (c < 0x80) {
                out[i] = char(c);
                continue;
            }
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
            out[i] = char(known & 0xFF);
        }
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
    while (i < size) {
#if defined(__SSE2__)
        if (i + 16 <= size) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(
                reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
            // Widened as ASCII; the few bytes from 0x80 on are then looked up.
            for (unsigned high = unsigned(_mm_movemask_epi8(chunk)); high; high &= high - 1) {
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
