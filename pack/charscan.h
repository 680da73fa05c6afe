// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The position of the first `a` or `b` in data[from, size), or size. Reading a pack is mostly
// looking for line ends and quotes; eight characters at a time is several times quicker than
// one by one, and quicker than calling Qt's search once per short line.
inline qsizetype findEither(
    const char16_t *data, qsizetype from, qsizetype size, char16_t a, char16_t b)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi16(short(a));
    const __m128i wantB = _mm_set1_epi16(short(b));
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i hits
            = _mm_or_si128(_mm_cmpeq_epi16(chunk, wantA), _mm_cmpeq_epi16(chunk, wantB));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == a || data[i] == b)
            return i;
    }
    return size;
}

// The positions of the first `max` characters `c` in data[0, size), in one pass; returns how
// many there are.
inline int findAll(const char16_t *data, qsizetype size, char16_t c, qsizetype *out, int max)
{
    int found = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi16(short(c));
    // One bit per character of the sixteen from `at` on.
    const auto hitsAt = [&](qsizetype at) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + 8));
        return unsigned(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_cmpeq_epi16(low, want), _mm_cmpeq_epi16(high, want))));
    };
    const auto take = [&](unsigned mask, qsizetype base) {
        for (; mask && found < max; mask &= mask - 1)
            out[found++] = base + __builtin_ctz(mask);
    };
    if (size >= 16) {
        for (; i + 16 <= size && found < max; i += 16)
            take(hitsAt(i), i);
        // The rest as the last sixteen characters, without those already seen.
        if (i < size && found < max)
            take(hitsAt(size - 16) >> (i - (size - 16)), i);
        return found;
    }
#endif
    for (; i < size && found < max; ++i) {
        if (data[i] == c)
            out[found++] = i;
    }
    return found;
}

// findAll over bytes, sixteen at a time.
inline int findAll(const char *data, qsizetype size, char c, qsizetype *out, int max)
{
    int found = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(c);
    const auto hitsAt = [&](qsizetype at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, want)));
    };
    const auto take = [&](unsigned mask, qsizetype base) {
        for (; mask && found < max; mask &= mask - 1)
            out[found++] = base + __builtin_ctz(mask);
    };
    if (size >= 16 && size <= 128) {
        // Most entry lines: the hits of the whole line in two masks, then taken one by one,
        // rather than a loop of taking per sixteen bytes.
        std::array<quint64, 2> masks {};
        for (; i + 16 <= size; i += 16)
            masks[i >> 6] |= quint64(hitsAt(i)) << (i & 63);
        if (i < size)
            masks[i >> 6] |= quint64(hitsAt(size - 16) >> (i - (size - 16))) << (i & 63);
        for (int word = 0; word < 2; ++word) {
            for (quint64 mask = masks[word]; mask && found < max; mask &= mask - 1)
                out[found++] = word * 64 + __builtin_ctzll(mask);
        }
        return found;
    }
    if (size >= 16) {
        for (; i + 16 <= size && found < max; i += 16)
            take(hitsAt(i), i);
        if (i < size && found < max)
            take(hitsAt(size - 16) >> (i - (size - 16)), i);
        return found;
    }
#endif
    for (; i < size && found < max; ++i) {
        if (data[i] == c)
            out[found++] = i;
    }
    return found;
}

// How many line ends data[0, size) holds: CR LF, a lone LF and a lone CR each count once.
// Sixteen bytes at a time: one call for a whole file rather than a memchr per line.
inline qsizetype countLineEnds(const char *data, qsizetype size)
{
    qsizetype count = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    // Each byte lane counts its ends (a compare gives -1 per hit) for at most 255 steps and is
    // then summed up: there is no population count in the base instruction set. The second
    // load, one byte on, tells a CR followed by an LF.
    while (i + 17 <= size) {
        __m128i lanes = zero;
        for (int steps = 0; steps < 255 && i + 17 <= size; ++steps, i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(chunk, lf),
                _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(chunk, cr)));
            lanes = _mm_sub_epi8(lanes, ends);
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n')))
            ++count;
    }
    return count;
}

// Calls atEnd(at) for each line end of data[0, size), in order: an LF, or a CR with no LF after
// it (a CR LF is told by its LF). One pass, sixteen bytes at a time: a search from each line's
// start goes over the bytes of every line once more and starts a new search per line.
template<typename AtEnd> inline void forEachLineEnd(const char *data, qsizetype size, AtEnd &&atEnd)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 17 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i isCr = _mm_cmpeq_epi8(chunk, cr);
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), isCr)));
        if (!mask)
            continue; // most sixteen bytes hold no line end
        if (const unsigned crs = unsigned(_mm_movemask_epi8(isCr))) {
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 1));
            mask &= ~(crs & unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(after, lf))));
        }
        for (; mask; mask &= mask - 1)
            atEnd(i + __builtin_ctz(mask));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n')))
            atEnd(i);
    }
}

// Copies the characters of in[0, size) to out as bytes, as far as they are ASCII; returns how
// many it copied (size when all are), at least up to the first character from 0x80 on. Most
// pieces of a pack's lines are ASCII all through.
inline qsizetype copyAsciiPrefix(const char16_t *in, qsizetype size, char *out)
{
#if defined(__SSE2__)
    if (size >= 8) {
        const __m128i highBits = _mm_set1_epi16(short(0xFF80));
        // Copies eight at `at` when they are ASCII.
        const auto eight = [&](qsizetype at) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
            const __m128i ascii
                = _mm_cmpeq_epi16(_mm_and_si128(chunk, highBits), _mm_setzero_si128());
            if (_mm_movemask_epi8(ascii) != 0xFFFF)
                return false;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + at), _mm_packus_epi16(chunk, chunk));
            return true;
        };
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8) {
            if (!eight(i))
                return i;
        }
        // The rest as the last eight, over some already copied: no loop of one at a time,
        // whose end a short piece's length makes hard to foresee.
        if (i < size && eight(size - 8))
            i = size;
        return i;
    }
#endif
    char16_t all = 0;
    for (qsizetype i = 0; i < size; ++i)
        all |= in[i];
    if (all < 0x80) {
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char(in[i]);
        return size;
    }
    qsizetype i = 0;
    for (; in[i] < 0x80; ++i)
        out[i] = char(in[i]);
    return i;
}
