// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecheck.h"

#include "apngchunks.h"
#include "codecs.h"

using namespace Qt::StringLiterals;

namespace {

AnimationLimits fuzzLimits()
{
    AnimationLimits limits;
    limits.maxSide = 1024;
    limits.maxFrames = 256;
    limits.maxPixelsTimesFrames = 4 * 1024 * 1024;
    return limits;
}

QString layoutViolation(const PngLayout &layout, qint64 maxFrames)
{
    if (!layout.error.isEmpty())
        return layout.error.contains(u'\n') ? u"a refusal of more than one line"_s : QString();
    if (layout.width == 0 || layout.height == 0 || layout.header.size() != 13)
        return u"an accepted PNG without its header"_s;
    if (layout.stillData.isEmpty())
        return u"an accepted PNG without image data"_s;
    if (!layout.animated)
        return layout.frames.isEmpty() ? QString() : u"frames of a still PNG"_s;
    if (layout.frames.isEmpty() || layout.frames.size() > maxFrames
        || layout.frames.size() > qsizetype(layout.announcedFrames))
        return u"an animation of %1 frames accepted"_s.arg(layout.frames.size());
    for (const ApngFrame &frame : layout.frames) {
        const ApngFrameControl &c = frame.control;
        if (c.width == 0 || c.height == 0 || quint64(c.x) + c.width > layout.width
            || quint64(c.y) + c.height > layout.height)
            return u"a frame past the canvas accepted"_s;
        if (frame.data.isEmpty() || !frameStream(layout, frame).startsWith("\x89PNG"))
            return u"a frame without data accepted"_s;
    }
    return {};
}

QString readViolation(const AnimationRead &read, const AnimationLimits &limits)
{
    if (!read.animation) {
        if (read.error.isEmpty())
            return u"a refusal without a reason"_s;
        return read.error.contains(u'\n') ? u"a refusal of more than one line"_s : QString();
    }
    const Animation &animation = *read.animation;
    if (animation.frames.isEmpty() || animation.frames.size() > limits.maxFrames)
        return u"%1 frames read"_s.arg(animation.frames.size());
    if (animation.canvas.isEmpty() || animation.canvas.width() > limits.maxSide
        || animation.canvas.height() > limits.maxSide)
        return u"a canvas past the limits read"_s;
    if (qint64(animation.canvas.width()) * animation.canvas.height() * animation.frames.size()
        > limits.maxPixelsTimesFrames)
        return u"more pixels than the limits read"_s;
    for (const AnimationFrame &frame : animation.frames) {
        if (frame.image.size() != animation.canvas || frame.image.format() != QImage::Format_ARGB32)
            return u"a frame not of the canvas"_s;
        if (frame.delayMs < 0)
            return u"a negative delay"_s;
    }
    return {};
}

// Fully transparent pixels are alike whatever colour lies under them.
bool samePixels(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] != q[x] && (qAlpha(p[x]) != 0 || qAlpha(q[x]) != 0))
                return false;
        }
    }
    return true;
}

// PNG is written without loss: every frame, delay and pixel must come back.
QString pngWrittenBackViolation(const Animation &animation, const AnimationLimits &limits)
{
    QString error;
    const std::optional<QByteArray> bytes = writeAnimation(animation, "png"_L1, {}, error);
    if (!bytes)
        return u"a PNG read could not be written: "_s + error;
    const AnimationRead again = readAnimation(*bytes, limits);
    if (!again.animation)
        return u"a PNG written could not be read: "_s + again.error;
    const Animation &back = *again.animation;
    if (back.frames.size() != animation.frames.size() || back.canvas != animation.canvas)
        return u"%1 frames written, %2 read back"_s.arg(animation.frames.size())
            .arg(back.frames.size());
    if (animation.animated() && back.loops != animation.loops)
        return u"the loops changed when written"_s;
    for (qsizetype i = 0; i < back.frames.size(); ++i) {
        const int delay = animation.frames.at(i).delayMs;
        if (animation.animated() && delay <= 65535 && back.frames.at(i).delayMs != delay)
            return u"frame %1's delay changed when written"_s.arg(i + 1);
        if (!samePixels(back.frames.at(i).image, animation.frames.at(i).image))
            return u"frame %1's pixels changed when written"_s.arg(i + 1);
    }
    return {};
}

QString writtenBackViolation(const Animation &animation, const AnimationLimits &limits)
{
    QString error;
    const std::optional<QByteArray> bytes = writeAnimation(animation, "gif"_L1, {}, error);
    if (!bytes)
        return u"a GIF read could not be written: "_s + error;
    const AnimationRead again = readAnimation(*bytes, limits);
    if (!again.animation)
        return u"a GIF written could not be read: "_s + again.error;
    if (again.animation->frames.size() != animation.frames.size())
        return u"%1 frames written, %2 read back"_s.arg(animation.frames.size())
            .arg(again.animation->frames.size());
    // A still picture has no time to keep.
    if (animation.animated()
        && (again.animation->totalMs() != animation.totalMs()
            || again.animation->loops != animation.loops))
        return u"the time or the loops changed when written"_s;
    return {};
}

} // namespace

QString pictureReadViolation(QLatin1StringView reader, QByteArrayView bytes)
{
    const AnimationLimits limits = fuzzLimits();
    if (reader == "apng"_L1) {
        if (QString broken = layoutViolation(splitPng(bytes, limits.maxFrames), limits.maxFrames);
            !broken.isEmpty())
            return broken;
        const AnimationRead read = readPng(bytes, limits);
        if (QString broken = readViolation(read, limits); !broken.isEmpty() || !read.animation)
            return broken;
        const Animation &animation = *read.animation;
        if (animation.canvas.width() * animation.canvas.height() * animation.frames.size() > 16384)
            return {};
        return pngWrittenBackViolation(animation, limits);
    }
    if (reader == "webp"_L1)
        return readViolation(readWebp(bytes, limits), limits);
    const AnimationRead read = readGif(bytes, limits);
    if (QString broken = readViolation(read, limits); !broken.isEmpty() || !read.animation)
        return broken;
    // Writing quantises: only small ones, so that the fuzzer keeps its pace.
    const Animation &animation = *read.animation;
    if (animation.canvas.width() * animation.canvas.height() * animation.frames.size() > 16384)
        return {};
    return writtenBackViolation(animation, limits);
}
