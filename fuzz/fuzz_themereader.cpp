// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatregistry.h"
#include "themecheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// THEME_FORMAT names the reader, one target each: any bytes are its index file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ThemeFormat *format = themeFormat(QStringLiteral(THEME_FORMAT));
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString broken = themeRoundTripViolation(*format, bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "theme round trip broken: %s\n", qUtf8Printable(broken));
        std::abort();
    }
    return 0;
}
