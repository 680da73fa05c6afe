// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "singleinstance.h"

class QLocalServer;
class QLocalSocket;

// A local socket in a folder of the user's runtime folder that only the user may enter. The
// running editor listens on it; a later start connects, says its file and waits for the answer.
class QtSingleInstance final : public SingleInstance
{
    Q_OBJECT

public:
    // folder: where the socket lives; made private to the user when missing.
    explicit QtSingleInstance(const QString &folder = defaultFolder(), QObject *parent = nullptr);

    bool claim(const QString &fileName) override;
    // Why claim() returned false without handing the file over (a running editor that does
    // not answer, a folder that is not safe to meet in); empty when it was handed over.
    QString refusal() const { return m_refusal; }

    QString socketPath() const;
    static QString defaultFolder();

private:
    enum class Answer { Taken, None, NobodyThere };
    Answer handOver(const QByteArray &message) const;
    bool listen();
    void serve(QLocalSocket *socket);

    QString m_folder;
    QLocalServer *m_server = nullptr;
    QString m_refusal;
};
