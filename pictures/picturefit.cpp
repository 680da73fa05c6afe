// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefit.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Each step roughly halves a palette picture's bytes; fewer than 16 colours is no longer the
// same smiley.
constexpr int ColourSteps[] = { 256, 128, 64, 32, 16 };

bool takes(const FitLimits &limits, QLatin1StringView type)
{
    return limits.types.isEmpty() || limits.types.contains(type);
}

// Of the other types the target shows the first frame only.
bool plays(const FitLimits &limits, QLatin1StringView type)
{
    return limits.animatedTypes.isEmpty() ? takes(limits, type)
                                          : limits.animatedTypes.contains(type);
}

bool writesStill(QLatin1StringView type)
{
    return type == "png"_L1 || type == "gif"_L1 || type == "webp"_L1;
}

// An animated PNG is written back only where it came as one; a target that names PNG may
// well show only its first frame, so GIF and WebP come first for the others.
bool writesAnimation(QLatin1StringView type)
{
    return type == "gif"_L1 || type == "webp"_L1;
}

QString bytesText(qint64 bytes)
{
    return QLocale(QLocale::English).toString(bytes);
}

// The size the picture is scaled to: never larger than it is; a square's side, where one is
// wanted, within the limits too.
QSize fittedSize(QSize canvas, const FitLimits &limits)
{
    const qint64 side = qMax(canvas.width(), canvas.height());
    const double across = limits.square ? side : canvas.width();
    const double down = limits.square ? side : canvas.height();
    double scale = 1.0;
    if (limits.maxSize.isValid()) {
        scale = qMin(scale, limits.maxSize.width() / across);
        scale = qMin(scale, limits.maxSize.height() / down);
    }
    if (limits.maxPixels > 0 && across * down > double(limits.maxPixels))
        scale = qMin(scale, std::sqrt(double(limits.maxPixels) / (across * down)));
    if (scale >= 1.0)
        return canvas;
    QSize size(qMax(1, int(std::floor(canvas.width() * scale))),
        qMax(1, int(std::floor(canvas.height() * scale))));
    // Rounding may leave a pixel over a limit; the side that is over gives it up.
    const auto over = [&](QSize s) {
        const int a = limits.square ? qMax(s.width(), s.height()) : s.width();
        const int d = limits.square ? a : s.height();
        if (limits.maxSize.isValid() && (a > limits.maxSize.width() || d > limits.maxSize.height()))
            return true;
        return limits.maxPixels > 0 && qint64(a) * d > limits.maxPixels;
    };
    while (over(size) && (size.width() > 1 || size.height() > 1)) {
        if (size.width() >= size.height())
            size.setWidth(size.width() - 1);
        else
            size.setHeight(size.height() - 1);
    }
    return size;
}

bool fits(const Animation &animation, qint64 bytes, const FitLimits &limits)
{
    const QSize canvas = animation.canvas;
    if (!takes(limits, animation.type))
        return false;
    if (limits.maxBytes > 0 && bytes > limits.maxBytes)
        return false;
    if (limits.maxSize.isValid()
        && (canvas.width() > limits.maxSize.width() || canvas.height() > limits.maxSize.height()))
        return false;
    if (limits.maxPixels > 0 && qint64(canvas.width()) * canvas.height() > limits.maxPixels)
        return false;
    if (limits.square && canvas.width() != canvas.height())
        return false;
    if (animation.animated() && !plays(limits, animation.type))
        return false;
    return limits.maxFrames <= 0 || animation.frames.size() <= limits.maxFrames;
}

// maxFrames of the frames, spread evenly from the first; each kept frame is shown for as long
// as it and the frames dropped after it were, so the animation takes as long as before.
void dropFrames(Animation &animation, int maxFrames)
{
    const qsizetype count = animation.frames.size();
    if (maxFrames <= 0 || count <= maxFrames)
        return;
    QList<AnimationFrame> kept;
    kept.reserve(maxFrames);
    for (qsizetype i = 0; i < maxFrames; ++i) {
        const qsizetype first = i * count / maxFrames;
        const qsizetype next = (i + 1) * count / maxFrames;
        AnimationFrame frame = animation.frames.at(first);
        qint64 delay = 0;
        for (qsizetype j = first; j < next; ++j)
            delay += animation.frames.at(j).delayMs;
        frame.delayMs = int(qMin<qint64>(delay, std::numeric_limits<int>::max()));
        kept.append(std::move(frame));
    }
    animation.frames = std::move(kept);
}

// Smooth scaling of straight alpha bleeds the colour of transparent pixels into the edges:
// it is done premultiplied.
QImage scaled(const QImage &image, QSize size)
{
    if (image.size() == size)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QImage padded(const QImage &image)
{
    const int side = qMax(image.width(), image.height());
    if (image.width() == side && image.height() == side)
        return image;
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int left = (side - source.width()) / 2;
    const int top = (side - source.height()) / 2;
    for (int y = 0; y < source.height(); ++y) {
        std::memcpy(square.scanLine(top + y) + left * 4, source.constScanLine(y),
            size_t(source.width()) * 4);
    }
    return square;
}

// WebP keeps its colours and gives up detail instead: without loss first, then lossy at
// falling quality.
constexpr int WebpQualities[] = { 90, 75, 50 };

// Its own type first while the target takes it, then the target's others in its order, each
// with fewer colours (or less quality) before the next type is tried.
QList<EncodeOptions> attempts(
    const Animation &animation, const FitLimits &limits, QList<QLatin1StringView> &typeOfAttempt)
{
    const bool animated = animation.animated();
    const auto writes = [&](QLatin1StringView type) {
        if (!animated)
            return writesStill(type);
        return plays(limits, type)
            && (writesAnimation(type) || (type == "png"_L1 && animation.type == type));
    };
    QList<QLatin1StringView> types;
    if (takes(limits, animation.type) && writes(animation.type))
        types.append(animation.type);
    const QList<QLatin1StringView> accepted = limits.types.isEmpty()
        ? QList<QLatin1StringView> { "png"_L1, "gif"_L1, "webp"_L1 }
        : limits.types;
    for (const QLatin1StringView type : accepted) {
        if (writes(type) && !types.contains(type))
            types.append(type);
    }
    QList<EncodeOptions> list;
    for (const QLatin1StringView type : std::as_const(types)) {
        if (type == "webp"_L1) {
            list.append(EncodeOptions());
            typeOfAttempt.append(type);
            for (const int quality : WebpQualities) {
                EncodeOptions lossy;
                lossy.lossless = false;
                lossy.quality = quality;
                list.append(lossy);
                typeOfAttempt.append(type);
            }
            continue;
        }
        for (const int colours : ColourSteps) {
            EncodeOptions options;
            options.maxColours = colours;
            list.append(options);
            typeOfAttempt.append(type);
        }
    }
    return list;
}

} // namespace

FittedPicture fitPicture(
    QByteArrayView bytes, const FitLimits &limits, const AnimationLimits &reading)
{
    FittedPicture result;
    AnimationRead read = readAnimation(bytes, reading);
    if (!read.animation) {
        result.reason = read.error;
        return result;
    }
    Animation animation = std::move(*read.animation);
    if (fits(animation, bytes.size(), limits)) {
        result.fitted = true;
        result.bytes = bytes.toByteArray();
        result.type = animation.type;
        result.size = animation.canvas;
        return result;
    }

    dropFrames(animation, limits.maxFrames);
    const QSize size = fittedSize(animation.canvas, limits);
    for (AnimationFrame &frame : animation.frames) {
        frame.image = scaled(frame.image, size);
        if (limits.square)
            frame.image = padded(frame.image);
    }
    if (!animation.frames.isEmpty())
        animation.canvas = animation.frames.constFirst().image.size();

    QList<QLatin1StringView> typeOf;
    const QList<EncodeOptions> tries = attempts(animation, limits, typeOf);
    if (tries.isEmpty()) {
        result.reason = animation.animated()
            ? u"the target takes no animated picture type that is written"_s
            : u"the target takes no picture type that is written"_s;
        return result;
    }
    qint64 least = -1;
    QLatin1StringView leastType;
    QString error;
    QLatin1StringView doneType;
    qint64 lastBytes = -1;
    for (qsizetype i = 0; i < tries.size(); ++i) {
        const QLatin1StringView type = typeOf.at(i);
        // A type its encoder cannot write at all is not tried at fewer colours.
        if (type == doneType)
            continue;
        const std::optional<QByteArray> encoded
            = writeAnimation(animation, type, tries.at(i), error);
        if (!encoded) {
            doneType = type;
            continue;
        }
        if (limits.maxBytes <= 0 || encoded->size() <= limits.maxBytes) {
            result.fitted = true;
            result.changed = true;
            result.bytes = *encoded;
            result.type = type;
            result.size = animation.canvas;
            return result;
        }
        // Fewer colours than the picture has change nothing: on to the next type.
        const bool sameAgain = i > 0 && typeOf.at(i - 1) == type && encoded->size() == lastBytes;
        lastBytes = encoded->size();
        if (least < 0 || encoded->size() < least) {
            least = encoded->size();
            leastType = type;
        }
        if (sameAgain)
            doneType = type;
    }
    if (least < 0) {
        result.reason = error.isEmpty() ? u"it could not be written again"_s : error;
        return result;
    }
    const QSize shown = limits.shownSize;
    if (shown.isValid()
        && (animation.canvas.width() > shown.width()
            || animation.canvas.height() > shown.height())) {
        // Scaled again from the picture itself, not from the frames scaled above.
        FitLimits atShown = limits;
        atShown.maxSize = limits.maxSize.isValid() ? limits.maxSize.boundedTo(shown) : shown;
        atShown.shownSize = QSize();
        return fitPicture(bytes, atShown, reading);
    }
    result.overBytes = true;
    result.reason = u"no encoding comes under %1 bytes: %2 bytes at the least, as %3"_s.arg(
        bytesText(limits.maxBytes), bytesText(least), QString(leastType));
    return result;
}
