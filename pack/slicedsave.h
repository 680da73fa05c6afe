// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"
#include "smilepack.h"

#include <QByteArrayView>
#include <functional>

// Writes bytes at an offset of the file; called from several threads at once.
using WriteAt = std::function<PackError(qint64 offset, QByteArrayView bytes)>;

struct SlicedSave
{
    PackError error; // the first write that failed
    // The bytes were made as SavePack makes them, and read back as Windows-1251: the file
    // holds the pack. Otherwise it must be written again (in UTF-8).
    bool readsBack = false;
};

// A new Windows-1251 pack's bytes made and written by several threads at once, each its slice
// of the entries at that slice's place in the file. Each character is one byte, so every
// slice's place is known before a byte is made. Making the bytes costs more than writing
// them, and reading fields that each sit in a block of their own waits on memory: slices cut
// both. A small pack is one slice, made on the calling thread.
SlicedSave writeNewPackInSlices(const SmilePack &pack, const WriteAt &writeAt);
