// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QTimer>

struct Animation;

// Plays frames read whole, for pictures Qt's own readers show as stills (animated PNG): the
// calls of QMovie that the picture cache makes, on a timer.
class FramePlayer : public QObject
{
    Q_OBJECT

public:
    FramePlayer(const Animation &animation, QObject *parent);

    QPixmap currentPixmap() const { return m_frames.value(m_current); }
    bool isRunning() const { return m_timer.isActive(); }
    // Goes on from the frame it stands at.
    void start();
    void setPaused(bool paused);

signals:
    void frameChanged();

private:
    void advance();

    QList<QPixmap> m_frames;
    QList<int> m_delays;
    int m_plays = 0; // 0: for ever
    int m_played = 0;
    qsizetype m_current = 0;
    bool m_finished = false;
    QTimer m_timer;
};
