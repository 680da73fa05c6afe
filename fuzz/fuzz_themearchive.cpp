// SPDX-License-Identifier: GPL-3.0-or-later
#include "themecheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Any bytes are a theme package; its extraction must stay in its folder and in its limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString broken = archiveViolation(bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "archive extraction broken: %s\n", qUtf8Printable(broken));
        std::abort();
    }
    return 0;
}
