// SPDX-License-Identifier: GPL-3.0-or-later
// Which reader takes a picture is decided by its first bytes, never by its file name: packs
// hold GIFs named .png and the other way round.
#include "animationlimits.h"
#include "codecs.h"

using namespace Qt::StringLiterals;

AnimationRead readAnimation(QByteArrayView bytes, const AnimationLimits &limits)
{
    if (bytes.size() > limits.maxBytes) {
        return { std::nullopt,
            u"the picture of %1 bytes is past the %2 read"_s.arg(
                numberText(bytes.size()), numberText(limits.maxBytes)) };
    }
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return readGif(bytes, limits);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return readPng(bytes, limits);
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP")
        return readWebp(bytes, limits);
    if (bytes.startsWith("\xff\xd8\xff"))
        return readWithQt(bytes, limits, "jpg"_L1);
    if (bytes.startsWith("BM"))
        return readWithQt(bytes, limits, "bmp"_L1);
    return { std::nullopt, u"not a GIF, PNG, WebP, JPEG or BMP picture"_s };
}
