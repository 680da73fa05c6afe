// SPDX-License-Identifier: GPL-3.0-or-later
#include "animationlimits.h"

#include <QLocale>

using namespace Qt::StringLiterals;

QString numberText(qint64 n)
{
    static const QLocale english(QLocale::English);
    return english.toString(n);
}

FrameBudget::FrameBudget(const AnimationLimits &limits, QLatin1StringView type)
    : m_limits(limits)
    , m_type(type)
{ }

QString FrameBudget::checkCanvas(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return u"%1: the canvas is empty"_s.arg(m_type);
    if (width > m_limits.maxSide || height > m_limits.maxSide) {
        return u"%1: the canvas of %2x%3 is past %4 pixels a side"_s.arg(m_type).arg(
            numberText(width), numberText(height), numberText(m_limits.maxSide));
    }
    m_canvasPixels = width * height;
    return {};
}

QString FrameBudget::checkAnnouncedFrames(qint64 frames) const
{
    if (frames > m_limits.maxFrames) {
        return u"%1: %2 frames, more than the %3 read"_s.arg(m_type).arg(
            numberText(frames), numberText(m_limits.maxFrames));
    }
    // Each frame is kept as a whole canvas: a small file may stand for many large frames.
    if (frames > 0 && m_canvasPixels > m_limits.maxPixelsTimesFrames / frames) {
        return u"%1: %2 frames of %3 pixels, more than the %4 pixels read"_s.arg(m_type).arg(
            numberText(frames), numberText(m_canvasPixels),
            numberText(m_limits.maxPixelsTimesFrames));
    }
    return {};
}

QString FrameBudget::checkNextFrame(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return u"%1: frame %2 is empty"_s.arg(m_type).arg(m_frames + 1);
    if (width > m_limits.maxSide || height > m_limits.maxSide) {
        return u"%1: frame %2 of %3x%4 is past %5 pixels a side"_s.arg(m_type)
            .arg(m_frames + 1)
            .arg(numberText(width), numberText(height), numberText(m_limits.maxSide));
    }
    if (m_frames + 1 > m_limits.maxFrames) {
        return u"%1: more than %2 frames"_s.arg(m_type).arg(numberText(m_limits.maxFrames));
    }
    const qint64 cap = m_limits.maxPixelsTimesFrames;
    if (m_kept + m_canvasPixels > cap || m_decoded + width * height > cap) {
        return u"%1: frame %2 brings the pixels read past %3"_s.arg(m_type)
            .arg(m_frames + 1)
            .arg(numberText(cap));
    }
    ++m_frames;
    m_kept += m_canvasPixels;
    m_decoded += width * height;
    return {};
}
