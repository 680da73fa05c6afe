// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QLatin1StringView>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// One frame as a viewer shows it: composed on the whole canvas as the picture's format says
// (disposal, blending, offsets), QImage::Format_ARGB32, shown for delayMs.
struct AnimationFrame
{
    QImage image;
    int delayMs = 0;
};

// A picture read whole: a still one is an animation of one frame.
struct Animation
{
    QSize canvas;
    QList<AnimationFrame> frames;
    int loops = 0; // 0: for ever
    QLatin1StringView type; // what it was read as: "gif", "png", "webp", "jpg", "bmp"

    bool animated() const { return frames.size() > 1; }
    qint64 totalMs() const;
};

// What reading may cost, checked against the picture's own headers before a frame is decoded,
// so that a picture lying about its size, a bomb or ten thousand frames stop early.
struct AnimationLimits
{
    qint64 maxBytes = 16 * 1024 * 1024;
    int maxSide = 4096;
    qint64 maxFrames = 4096;
    // The canvas's pixels times the frames decoded so far.
    qint64 maxPixelsTimesFrames = qint64(64) * 1024 * 1024;
};

struct AnimationRead
{
    std::optional<Animation> animation;
    QString error; // one line, when there is no animation
};

// Reads a GIF, PNG (also animated), WebP (also animated), JPEG or BMP by its content.
AnimationRead readAnimation(QByteArrayView bytes, const AnimationLimits &limits = {});

struct EncodeOptions
{
    int maxColours = 256; // below 256 for a still PNG: quantised to that many; a GIF's cap too
    // WebP only: without loss, or lossy at quality (0 to 100).
    bool lossless = true;
    int quality = 90;
};

// The animation written as the type ("gif", "png", "webp"); a single frame as a still picture.
// Nothing, with a line in error, when the type is not written or the encoder fails.
std::optional<QByteArray> writeAnimation(const Animation &animation, QLatin1StringView type,
    const EncodeOptions &options, QString &error);
