// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contactsheet.h"
#include "editorcontext.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <atomic>

class QProgressDialog;
class QTimer;
class QWidget;

// The contact sheet of the pack as it is now, drawn and written on a worker thread while a
// progress dialog over the window that asked offers Cancel; how it ended is one box, after
// which it deletes itself. Destroyed before that (the main window closing), it cancels and
// waits: a cancelled sheet writes nothing.
class SheetSaving : public QObject
{
    Q_OBJECT

public:
    // At most so many pictures are named in the box; the rest are counted.
    static constexpr int ShownNames = 12;

    SheetSaving(
        const EditorContext &context, QWidget *over, const QString &outPath, bool withHidden);
    ~SheetSaving() override;

private:
    struct Outcome
    {
        PackError error;
        SheetReport report;
    };
    void showProgress();
    void finish();
    void say(const Outcome &outcome) const;
    QStringList problemLines(const QList<SheetProblem> &problems) const;

    EditorContext m_context;
    std::atomic_bool m_cancel { false };
    std::atomic<qsizetype> m_done { 0 };
    std::atomic<qsizetype> m_total { 0 };
    QPointer<QProgressDialog> m_progress;
    QTimer *const m_poll;
    QFutureWatcher<Outcome> m_watcher;
};
