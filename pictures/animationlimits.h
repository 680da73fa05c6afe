// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "animation.h"

#include <QLatin1StringView>
#include <QString>

// The cost of one reading so far, asked before each step that would decode or keep pixels.
// Each check gives the one line that names what is past the limits, or an empty string.
class FrameBudget
{
public:
    FrameBudget(const AnimationLimits &limits, QLatin1StringView type);

    // The canvas as the picture's header states it.
    QString checkCanvas(qint64 width, qint64 height);
    // A frame count the header announces, before any frame is decoded.
    QString checkAnnouncedFrames(qint64 frames) const;
    // The next frame, of the size its own header gives, before its pixels are decoded.
    QString checkNextFrame(qint64 width, qint64 height);

private:
    AnimationLimits m_limits;
    QLatin1StringView m_type;
    qint64 m_canvasPixels = 0;
    qint64 m_frames = 0;
    qint64 m_kept = 0; // canvas pixels times the frames kept
    qint64 m_decoded = 0; // the frames' own pixels, which a frame past the canvas makes more
};

QString numberText(qint64 n);
