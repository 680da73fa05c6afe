// SPDX-License-Identifier: GPL-3.0-or-later
#include "roundtripcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Any bytes are a pack to the reader; what it reads must survive a save and a second read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString broken = roundTripViolation(bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "round trip broken: %s\n", qUtf8Printable(broken));
        std::abort();
    }
    return 0;
}
