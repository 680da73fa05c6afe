// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "targetcheck.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>

struct SmilePack;
struct TargetProfile;

// What the servers chosen in «Проверить для…» would refuse of the open pack, checked again
// after each edit. The check runs off the window's thread over a copy of the pack, a moment
// after the last edit, so that typing stays instant on the largest pack; each picture file is
// read once for as long as the window lives.
class TargetMarks : public QObject
{
    Q_OBJECT

public:
    TargetMarks(const SmilePack &pack, QObject *parent);
    ~TargetMarks() override;

    const QList<const TargetProfile *> &targets() const { return m_targets; }
    // Checks for these from now on; none: no marks.
    void setTargets(const QList<const TargetProfile *> &targets);
    // The pack changed: its marks follow shortly.
    void packChanged();
    // Another pack is open, or none: the marks of the one before go at once.
    void packReplaced();

    // As of the last check: every limit the entry breaks, in the targets' order.
    QList<TargetRefusal> refusalsOf(int entry) const;
    bool isRefused(int entry) const
    {
        return entry >= 0 && entry + 1 < m_starts.size()
            && m_starts.at(entry + 1) > m_starts.at(entry);
    }
    QList<int> refusedEntries() const;
    // A check is waiting or running: the marks shown may be those of an earlier pack.
    bool checking() const { return m_delay.isActive() || m_watcher.isRunning(); }

signals:
    // The marks of the pack as it is now are known.
    void marksChanged();

private:
    void start();
    void finished();

    const SmilePack &m_pack;
    QList<const TargetProfile *> m_targets;
    // Used only by the one check running; kept between checks.
    std::shared_ptr<PictureFactsCache> m_cache;
    QFutureWatcher<QList<TargetRefusal>> m_watcher;
    QTimer m_delay;
    bool m_stale = false; // the pack changed while a check ran
    // In entry order; those of entry k from m_starts[k] up to m_starts[k + 1], so that the
    // window indexes a check's result in one pass.
    QList<TargetRefusal> m_refusals;
    QList<qsizetype> m_starts;
};
