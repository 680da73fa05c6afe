// SPDX-License-Identifier: GPL-3.0-or-later
// libwebp's animation decoder composes the frames itself (offsets, blending, disposal); the
// canvas and frame count it reads from the container are weighed first.
#include "animationlimits.h"
#include "codecs.h"

#include <climits>
#include <cstring>
#include <webp/decode.h>
#include <webp/demux.h>

using namespace Qt::StringLiterals;

namespace {

// QImage::Format_ARGB32 words in the machine's byte order.
WEBP_CSP_MODE argbMode()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? MODE_BGRA : MODE_ARGB;
}

struct DecoderDeleter
{
    void operator()(WebPAnimDecoder *decoder) const { WebPAnimDecoderDelete(decoder); }
};

AnimationRead readAnimated(QByteArrayView bytes, FrameBudget &budget)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return { std::nullopt, u"WebP: the decoder does not start"_s };
    options.color_mode = argbMode();
    options.use_threads = 0;
    const WebPData data { reinterpret_cast<const uint8_t *>(bytes.data()), size_t(bytes.size()) };
    std::unique_ptr<WebPAnimDecoder, DecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder)
        return { std::nullopt, u"WebP: a damaged animation"_s };
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info))
        return { std::nullopt, u"WebP: a damaged animation"_s };
    if (const QString error = budget.checkAnnouncedFrames(info.frame_count); !error.isEmpty())
        return { std::nullopt, error };

    Animation animation;
    animation.canvas = QSize(int(info.canvas_width), int(info.canvas_height));
    animation.type = "webp"_L1;
    animation.loops = int(std::min<uint32_t>(info.loop_count, INT_MAX));
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        const int number = int(animation.frames.size()) + 1;
        // The decoder composes on the canvas: every frame costs a canvas.
        if (const QString error = budget.checkNextFrame(info.canvas_width, info.canvas_height);
            !error.isEmpty())
            return { std::nullopt, error };
        uint8_t *pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp))
            return { std::nullopt, u"WebP: frame %1 is damaged"_s.arg(number) };
        QImage frame(animation.canvas, QImage::Format_ARGB32);
        if (frame.isNull())
            return { std::nullopt, u"WebP: no memory for frame %1"_s.arg(number) };
        const qsizetype row = qsizetype(info.canvas_width) * 4;
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(frame.scanLine(y), pixels + row * y, size_t(row));
        animation.frames.append({ std::move(frame), std::max(0, timestamp - previous) });
        previous = timestamp;
    }
    if (animation.frames.isEmpty())
        return { std::nullopt, u"WebP: an animation without frames"_s };
    return { std::move(animation), {} };
}

} // namespace

AnimationRead readWebp(QByteArrayView bytes, const AnimationLimits &limits)
{
    WebPBitstreamFeatures features;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    if (WebPGetFeatures(data, size_t(bytes.size()), &features) != VP8_STATUS_OK)
        return { std::nullopt, u"WebP: a damaged header"_s };
    FrameBudget budget(limits, "WebP"_L1);
    if (const QString error = budget.checkCanvas(features.width, features.height); !error.isEmpty())
        return { std::nullopt, error };
    if (features.has_animation)
        return readAnimated(bytes, budget);

    if (const QString error = budget.checkNextFrame(features.width, features.height);
        !error.isEmpty())
        return { std::nullopt, error };
    QImage image(features.width, features.height, QImage::Format_ARGB32);
    if (image.isNull())
        return { std::nullopt, u"WebP: no memory for the picture"_s };
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return { std::nullopt, u"WebP: the decoder does not start"_s };
    config.output.colorspace = argbMode();
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(data, size_t(bytes.size()), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return { std::nullopt, u"WebP: damaged (status %1)"_s.arg(int(status)) };
    Animation animation;
    animation.canvas = image.size();
    animation.type = "webp"_L1;
    animation.frames.append({ std::move(image), 0 });
    return { std::move(animation), {} };
}
