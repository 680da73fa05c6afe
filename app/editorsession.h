// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frm_main.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <limits>

class SingleInstance;

// The editor as one start runs it: its window, the pack named at start, and the packs that
// later starts hand over through the single instance.
class EditorSession : public QObject
{
    Q_OBJECT

public:
    EditorSession(const Desktop &desktop, SingleInstance *instance, const QString &langFile,
        QObject *parent = nullptr);

    frm_Main &window() { return m_window; }

    // Shows the window; a pack named at start opens once the event loop runs, as Open would.
    void start(const QString &packFile);

private:
    void receive(const QString &fileName);
    void openPending();

    frm_Main m_window;
    QString m_pending;
    QTimer m_waitForModal;
    // The event loop the window's commands start from, known once it runs.
    int m_commandLoopLevel = std::numeric_limits<int>::max();
};
