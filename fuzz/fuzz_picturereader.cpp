// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// PICTURE_READER names the reader, one target each: any bytes are its picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString broken = pictureReadViolation(QLatin1StringView(PICTURE_READER), bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "picture reading broken: %s\n", qUtf8Printable(broken));
        std::abort();
    }
    return 0;
}
