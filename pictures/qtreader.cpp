// SPDX-License-Identifier: GPL-3.0-or-later
#include "animationlimits.h"
#include "codecs.h"

#include <QBuffer>
#include <QImageReader>

using namespace Qt::StringLiterals;

AnimationRead readWithQt(
    QByteArrayView bytes, const AnimationLimits &limits, QLatin1StringView type)
{
    const QLatin1StringView name = type == "jpg"_L1 ? "JPEG"_L1 : "BMP"_L1;
    QBuffer buffer;
    buffer.setData(bytes.data(), bytes.size());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, type == "jpg"_L1 ? "jpeg" : "bmp");
    // The size comes from the header alone: weighed before a pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid())
        return { std::nullopt, u"%1: a damaged header"_s.arg(name) };
    FrameBudget budget(limits, name);
    if (QString error = budget.checkCanvas(size.width(), size.height()); !error.isEmpty())
        return { std::nullopt, error };
    if (QString error = budget.checkNextFrame(size.width(), size.height()); !error.isEmpty())
        return { std::nullopt, error };
    QImage image = reader.read();
    if (image.isNull())
        return { std::nullopt, u"%1: damaged (%2)"_s.arg(name, reader.errorString()) };
    if (image.size() != size)
        return { std::nullopt, u"%1: the picture is not of the size its header gives"_s.arg(name) };
    Animation animation;
    animation.canvas = size;
    animation.type = type;
    animation.frames.append({ std::move(image).convertToFormat(QImage::Format_ARGB32), 0 });
    return { std::move(animation), {} };
}
