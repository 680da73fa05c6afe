// SPDX-License-Identifier: GPL-3.0-or-later
#include "targetmarks.h"

#include "smilepack.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// Long enough that a run of typing is checked once, short enough to seem at once.
constexpr int DelayMs = 150;

} // namespace

TargetMarks::TargetMarks(const SmilePack &pack, QObject *parent)
    : QObject(parent)
    , m_pack(pack)
    , m_cache(std::make_shared<PictureFactsCache>())
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &TargetMarks::start);
    connect(
        &m_watcher, &QFutureWatcher<QList<TargetRefusal>>::finished, this, &TargetMarks::finished);
}

TargetMarks::~TargetMarks()
{
    // The check holds a copy of the pack and its own cache: only its end is waited for.
    m_watcher.waitForFinished();
}

void TargetMarks::setTargets(const QList<const TargetProfile *> &targets)
{
    m_targets = targets;
    if (m_targets.isEmpty()) {
        m_delay.stop();
        m_stale = m_watcher.isRunning();
        m_refusals.clear();
        m_starts.clear();
        emit marksChanged();
        return;
    }
    packChanged();
}

void TargetMarks::packChanged()
{
    if (m_targets.isEmpty())
        return;
    if (m_watcher.isRunning())
        m_stale = true;
    else
        m_delay.start();
}

void TargetMarks::packReplaced()
{
    if (!m_refusals.isEmpty()) {
        m_refusals.clear();
        m_starts.clear();
        emit marksChanged();
    }
    packChanged();
}

void TargetMarks::start()
{
    if (m_watcher.isRunning()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // A copy shares the pack's strings until the window edits them.
    SmilePack copy = m_pack;
    m_watcher.setFuture(
        QtConcurrent::run([copy = std::move(copy), targets = m_targets, cache = m_cache] {
            return checkForTargets(copy, targets, *cache);
        }));
}

void TargetMarks::finished()
{
    if (m_stale || m_targets.isEmpty()) {
        // Marks of a pack that is no more would mark the wrong rows.
        if (!m_targets.isEmpty())
            m_delay.start();
        return;
    }
    m_refusals = m_watcher.result();
    const qsizetype entries = m_refusals.isEmpty() ? 0 : m_refusals.constLast().entry + 1;
    m_starts = QList<qsizetype>(entries + 1, 0);
    for (const TargetRefusal &refusal : std::as_const(m_refusals))
        ++m_starts[refusal.entry + 1];
    for (qsizetype k = 1; k <= entries; ++k)
        m_starts[k] += m_starts[k - 1];
    emit marksChanged();
}

QList<TargetRefusal> TargetMarks::refusalsOf(int entry) const
{
    if (!isRefused(entry))
        return {};
    return m_refusals.sliced(m_starts.at(entry), m_starts.at(entry + 1) - m_starts.at(entry));
}

QList<int> TargetMarks::refusedEntries() const
{
    QList<int> entries;
    for (qsizetype k = 0; k + 1 < m_starts.size(); ++k) {
        if (m_starts.at(k + 1) > m_starts.at(k))
            entries.append(int(k));
    }
    return entries;
}
