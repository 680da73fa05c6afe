// SPDX-License-Identifier: GPL-3.0-or-later
#include "codecs.h"

using namespace Qt::StringLiterals;

QString checkFramesToWrite(const Animation &animation)
{
    if (animation.frames.isEmpty())
        return u"there is no frame to write"_s;
    if (animation.canvas.isEmpty())
        return u"the canvas is empty"_s;
    for (qsizetype i = 0; i < animation.frames.size(); ++i) {
        const AnimationFrame &frame = animation.frames.at(i);
        if (frame.image.size() != animation.canvas)
            return u"frame %1 is not of the canvas's size"_s.arg(i + 1);
        if (frame.delayMs < 0)
            return u"frame %1 has a negative delay"_s.arg(i + 1);
    }
    return {};
}

std::optional<QByteArray> writeAnimation(const Animation &animation, QLatin1StringView type,
    const EncodeOptions &options, QString &error)
{
    error = checkFramesToWrite(animation);
    if (!error.isEmpty())
        return std::nullopt;
    if (type == "gif"_L1)
        return writeGif(animation, options, error);
    if (type == "png"_L1)
        return writePng(animation, options, error);
    if (type == "webp"_L1)
        return writeWebp(animation, options, error);
    error = u"pictures are not written as %1"_s.arg(type);
    return std::nullopt;
}
