// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureframes.h"

#include <cstdint>
#include <cstdlib>

// Any bytes are a picture whose frames are counted: the count stays one a picture could have,
// and no byte past the end is read (the sanitizers watch the copy's edge).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int frames
        = pictureFrames(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (frames < 0 || frames > MaxCountedFrames)
        std::abort();
    return 0;
}
