// SPDX-License-Identifier: GPL-3.0-or-later
// WebP through libwebp: a still through its encoder, an animation through its animation
// encoder, which finds each frame's changed area and the best blending itself.
#include "codecs.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <webp/encode.h>
#include <webp/mux.h>

using namespace Qt::StringLiterals;

namespace {

struct PictureFreer
{
    void operator()(WebPPicture *picture) const { WebPPictureFree(picture); }
};

bool configure(WebPConfig &config, const EncodeOptions &options, QString &error)
{
    const float quality = float(std::clamp(options.quality, 0, 100));
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, quality)) {
        error = u"WebP: the encoder does not start"_s;
        return false;
    }
    config.lossless = options.lossless ? 1 : 0;
    if (!WebPValidateConfig(&config)) {
        error = u"WebP: the encoder's settings are refused"_s;
        return false;
    }
    return true;
}

// The frame in libwebp's own picture; frees itself.
bool import(const QImage &frame, WebPPicture &picture, QString &error)
{
    if (!WebPPictureInit(&picture)) {
        error = u"WebP: the encoder does not start"_s;
        return false;
    }
    const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
    picture.use_argb = 1;
    picture.width = rgba.width();
    picture.height = rgba.height();
    if (!WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine()))) {
        error = u"WebP: no memory for a frame"_s;
        return false;
    }
    return true;
}

std::optional<QByteArray> writeStill(
    const QImage &image, const EncodeOptions &options, QString &error)
{
    WebPConfig config;
    if (!configure(config, options, error))
        return std::nullopt;
    WebPPicture picture;
    if (!import(image, picture, error))
        return std::nullopt;
    std::unique_ptr<WebPPicture, PictureFreer> owned(&picture);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool done = WebPEncode(&config, &picture);
    QByteArray bytes;
    if (done)
        bytes = QByteArray(reinterpret_cast<const char *>(writer.mem), qsizetype(writer.size));
    else
        error = u"WebP: the encoder failed (%1)"_s.arg(int(picture.error_code));
    WebPMemoryWriterClear(&writer);
    if (!done)
        return std::nullopt;
    return bytes;
}

struct EncoderDeleter
{
    void operator()(WebPAnimEncoder *encoder) const { WebPAnimEncoderDelete(encoder); }
};

std::optional<QByteArray> writeAnimated(
    const Animation &animation, const EncodeOptions &options, QString &error)
{
    WebPConfig config;
    if (!configure(config, options, error))
        return std::nullopt;
    WebPAnimEncoderOptions encoderOptions;
    if (!WebPAnimEncoderOptionsInit(&encoderOptions)) {
        error = u"WebP: the encoder does not start"_s;
        return std::nullopt;
    }
    encoderOptions.anim_params.loop_count = std::clamp(animation.loops, 0, 65535);
    encoderOptions.anim_params.bgcolor = 0;
    std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder(
        WebPAnimEncoderNew(animation.canvas.width(), animation.canvas.height(), &encoderOptions));
    if (!encoder) {
        error = u"WebP: the encoder does not start"_s;
        return std::nullopt;
    }
    qint64 timestamp = 0;
    for (const AnimationFrame &frame : animation.frames) {
        WebPPicture picture;
        if (!import(frame.image, picture, error))
            return std::nullopt;
        std::unique_ptr<WebPPicture, PictureFreer> owned(&picture);
        if (timestamp > INT_MAX
            || !WebPAnimEncoderAdd(encoder.get(), &picture, int(timestamp), &config)) {
            error = u"WebP: %1"_s.arg(QString::fromUtf8(WebPAnimEncoderGetError(encoder.get())));
            return std::nullopt;
        }
        timestamp += frame.delayMs;
    }
    // The last frame's delay is the time up to this empty one.
    if (timestamp > INT_MAX
        || !WebPAnimEncoderAdd(encoder.get(), nullptr, int(timestamp), nullptr)) {
        error = u"WebP: %1"_s.arg(QString::fromUtf8(WebPAnimEncoderGetError(encoder.get())));
        return std::nullopt;
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder.get(), &data)) {
        error = u"WebP: %1"_s.arg(QString::fromUtf8(WebPAnimEncoderGetError(encoder.get())));
        return std::nullopt;
    }
    QByteArray bytes(reinterpret_cast<const char *>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    return bytes;
}

} // namespace

std::optional<QByteArray> writeWebp(
    const Animation &animation, const EncodeOptions &options, QString &error)
{
    if (animation.canvas.width() > WEBP_MAX_DIMENSION
        || animation.canvas.height() > WEBP_MAX_DIMENSION) {
        error = u"WebP: the canvas is past %1 pixels a side"_s.arg(WEBP_MAX_DIMENSION);
        return std::nullopt;
    }
    if (!animation.animated())
        return writeStill(animation.frames.first().image, options, error);
    return writeAnimated(animation, options, error);
}
