// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameplayer.h"

#include "animation.h"

namespace {

// Browsers show a frame of no delay, or of a few milliseconds, for a tenth of a second.
int shownFor(int delayMs)
{
    return delayMs <= 10 ? 100 : delayMs;
}

} // namespace

FramePlayer::FramePlayer(const Animation &animation, QObject *parent)
    : QObject(parent)
    , m_plays(animation.loops)
{
    for (const AnimationFrame &frame : animation.frames) {
        m_frames.append(QPixmap::fromImage(frame.image));
        m_delays.append(shownFor(frame.delayMs));
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FramePlayer::advance);
}

void FramePlayer::start()
{
    if (m_frames.size() > 1 && !m_finished && !m_timer.isActive())
        m_timer.start(m_delays.at(m_current));
}

void FramePlayer::setPaused(bool paused)
{
    if (paused)
        m_timer.stop();
    else
        start();
}

void FramePlayer::advance()
{
    if (m_current + 1 == m_frames.size()) {
        ++m_played;
        // The last play ends on its last frame, as a browser leaves it.
        if (m_plays > 0 && m_played >= m_plays) {
            m_finished = true;
            return;
        }
        m_current = 0;
    } else {
        ++m_current;
    }
    emit frameChanged();
    m_timer.start(m_delays.at(m_current));
}
