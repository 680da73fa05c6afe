// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorsession.h"

#include "singleinstance.h"

#include <QApplication>
#include <QThread>

EditorSession::EditorSession(
    const Desktop &desktop, SingleInstance *instance, const QString &langFile, QObject *parent)
    : QObject(parent)
    , m_window(desktop, langFile)
{
    m_waitForModal.setInterval(250);
    connect(&m_waitForModal, &QTimer::timeout, this, &EditorSession::openPending);
    connect(instance, &SingleInstance::fileHandedOver, this, &EditorSession::receive);
}

void EditorSession::start(const QString &packFile)
{
    m_window.show();
    QMetaObject::invokeMethod(
        this,
        [this, packFile] {
            m_commandLoopLevel = QThread::currentThread()->loopLevel();
            if (!packFile.isEmpty())
                m_window.openPackFile(packFile);
        },
        Qt::QueuedConnection);
}

void EditorSession::receive(const QString &fileName)
{
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
    // The last file handed over wins, as if the user had opened each in turn.
    m_pending = fileName;
    openPending();
}

void EditorSession::openPending()
{
    // A command waiting in a dialog must not find another pack open when the dialog returns,
    // nor one whose dialog has closed but not yet returned: that command still runs in a loop
    // of its own.
    if (QApplication::activeModalWidget()
        || QThread::currentThread()->loopLevel() > m_commandLoopLevel) {
        m_waitForModal.start();
        return;
    }
    m_waitForModal.stop();
    const QString fileName = std::exchange(m_pending, QString());
    if (!fileName.isEmpty())
        m_window.openPackFile(fileName);
}
