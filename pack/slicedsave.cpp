// SPDX-License-Identifier: GPL-3.0-or-later
#include "slicedsave.h"

#include "packwriter.h"
#include "sourceplan.h"
#include "textcodec.h"
#include "writerform.h"

#include <thread>
#include <vector>

namespace {

// A slice smaller than this is not worth a thread. Making and writing the largest pack's
// bytes (unsynced) took 1.19 ms in two slices against 1.72 ms in one, and 0.90 ms in four
// against 1.18 ms in one in another run; more were not tried.
constexpr qsizetype SliceBytes = 256 * 1024;
constexpr int MaxSlices = 4;

struct Slice
{
    qsizetype begin = 0; // entries
    qsizetype end = 0;
    qint64 offset = 0; // bytes: where the slice starts in the file
    qint64 size = 0;
    // Filled by the slice's thread alone.
    bool made = false;
    qint64 written = 0;
    PackError error;
    PackEncodingDetector detected;
};

// Slices of about the same size, cut between entry lines.
std::vector<Slice> slicesOf(const SmilePack &pack)
{
    const qsizetype entries = pack.entriesInUse();
    const qsizetype header = headerTextSize(pack);
    qint64 total = header;
    for (qsizetype i = 0; i < entries; ++i)
        total += entryLineSize(pack.Items.at(i));
    const int threads = int(qMax(1u, std::thread::hardware_concurrency()));
    const int count = int(qBound(qint64(1), total / SliceBytes, qint64(qMin(MaxSlices, threads))));
    std::vector<Slice> slices(count);
    qint64 at = header;
    qsizetype i = 0;
    for (int s = 0; s < count; ++s) {
        Slice &slice = slices[s];
        slice.begin = i;
        slice.offset = s == 0 ? 0 : at;
        const qint64 until = s + 1 == count ? total : total * (s + 1) / count;
        while (i < entries && (at < until || s + 1 == count))
            at += entryLineSize(pack.Items.at(i++));
        slice.end = i;
        slice.size = at - slice.offset;
    }
    return slices;
}

void makeSlice(const SmilePack &pack, Slice &slice, const WriteAt &writeAt)
{
    const bool header = slice.offset == 0;
    slice.made = makeNewPackPart(pack, header, slice.begin, slice.end, [&](QByteArrayView chunk) {
        slice.detected.append(chunk);
        slice.error = writeAt(slice.offset + slice.written, chunk);
        slice.written += chunk.size();
        return !slice.error;
    });
}

// Whether the whole file reads back as Windows-1251, from what each slice saw of its bytes:
// every slice ends in a line end, so no UTF-8 sequence runs from one into the next, and the
// file is UTF-8 when every slice is and one holds a byte from 0x80 on.
bool readsAsCp1251(const std::vector<Slice> &slices)
{
    if (slices.front().detected.encoding() != PackEncoding::Windows1251
        && slices.front().detected.encoding() != PackEncoding::Utf8)
        return false; // a byte order mark
    bool anyNonAscii = false;
    for (const Slice &slice : slices) {
        const bool utf8 = slice.detected.encoding() == PackEncoding::Utf8;
        if (slice.detected.sawNonAscii() && !utf8)
            return true;
        anyNonAscii = anyNonAscii || slice.detected.sawNonAscii();
    }
    return !anyNonAscii;
}

} // namespace

SlicedSave writeNewPackInSlices(const SmilePack &pack, const WriteAt &writeAt)
{
    std::vector<Slice> slices = slicesOf(pack);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t s = 1; s < slices.size(); ++s)
            helpers.emplace_back([&, s] { makeSlice(pack, slices[s], writeAt); });
        makeSlice(pack, slices.front(), writeAt);
    }
    SlicedSave result;
    bool made = true;
    for (Slice &slice : slices) {
        if (slice.error && !result.error)
            result.error = std::move(slice.error);
        // Each character one byte: a slice of another size was not made as planned.
        made = made && slice.made && slice.written == slice.size;
    }
    result.readsBack = !result.error && made && readsAsCp1251(slices);
    return result;
}
