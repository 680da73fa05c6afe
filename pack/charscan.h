#pragma once

#include <QtGlobal>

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
    for (; i + 8 <= size && found < max; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // Two mask bits per character; keep one of each pair.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, want))) & 0x5555u;
        while (mask && found < max) {
            out[found++] = i + __builtin_ctz(mask) / 2;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size && found < max; ++i) {
        if (data[i] == c)
            out[found++] = i;
    }
    return found;
}

// findEither over bytes, sixteen at a time.
inline qsizetype findEitherByte(const char *data, qsizetype from, qsizetype size, char a, char b)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(a);
    const __m128i wantB = _mm_set1_epi8(b);
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i hits
            = _mm_or_si128(_mm_cmpeq_epi8(chunk, wantA), _mm_cmpeq_epi8(chunk, wantB));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == a || data[i] == b)
            return i;
    }
    return size;
}
