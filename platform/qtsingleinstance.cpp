// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtsingleinstance.h"

#include "handovermessage.h"
#include "systemfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A running editor answers within this time even while it opens a large pack.
constexpr int AnswerTimeoutMs = 5000;
// How long the running editor waits on one caller, from its call to its last word: longer than
// the caller waits for the answer.
constexpr int CallerPatienceMs = 2 * AnswerTimeoutMs;
// A start that cannot get the start lock in this time goes on without it.
constexpr int StartLockWaitMs = 3000;
// The start lock is held only while a start asks and listens; an older one is left over.
constexpr int StartLockStaleMs = 10000;

constexpr QFileDevice::Permissions OwnerOnly
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The socket's folder must be the user's own and closed to everyone else, or another user could
// listen in the user's place. One of ours that is open to others is closed; anything else is
// not used, and why is returned.
QString makePrivateFolder(const QString &folder)
{
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
        QDir().mkdir(folder, OwnerOnly);
    const QFileInfo info(folder);
    if (info.isSymLink())
        return folder + u" is a link"_s;
    if (!info.isDir())
        return folder + u" is not a folder"_s;
    if (info.ownerId() != SystemFiles::processOwner())
        return folder + u" belongs to another user"_s;
    constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    if ((info.permissions() & Others) != 0 && !QFile::setPermissions(folder, OwnerOnly))
        return folder + u" is open to other users and cannot be closed"_s;
    return {};
}

} // namespace

QtSingleInstance::QtSingleInstance(const QString &folder, QObject *parent)
    : SingleInstance(parent)
    , m_folder(folder)
{ }

QString QtSingleInstance::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(u"grinwright"_s);
}

QString QtSingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(u"instance"_s);
}

bool QtSingleInstance::claim(const QString &fileName)
{
    const std::optional<QByteArray> message = HandOverMessage::encode(fileName);
    if (!message || m_folder.isEmpty())
        return true;
    // Without a private folder a second start could not find this editor: two would edit one
    // pack. So none starts.
    if (const QString why = makePrivateFolder(m_folder); !why.isEmpty()) {
        m_refusal = why + u": cannot make sure only one editor runs"_s;
        return false;
    }

    // Two starts at once must not both find the socket dead and both take it over. A lock that
    // cannot be had (left by another host, say) never keeps the editor from starting.
    QLockFile startLock(QDir(m_folder).filePath(u"start.lock"_s));
    startLock.setStaleLockTime(StartLockStaleMs);
    startLock.tryLock(StartLockWaitMs);

    switch (handOver(*message)) {
    case Answer::Taken:
        return false;
    case Answer::None:
        // A running editor that is slow or stopped still has its pack open.
        m_refusal = u"the running editor does not answer; nothing opened"_s;
        return false;
    case Answer::NobodyThere:
        break;
    }
    listen();
    return true;
}

QtSingleInstance::Answer QtSingleInstance::handOver(const QByteArray &message) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(AnswerTimeoutMs)) {
        // No socket, or one nobody listens on: its editor is gone.
        const QLocalSocket::LocalSocketError error = socket.error();
        return error == QLocalSocket::ServerNotFoundError
                || error == QLocalSocket::ConnectionRefusedError
            ? Answer::NobodyThere
            : Answer::None;
    }
    socket.write(message);
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    QByteArray answer;
    const qsizetype answerSize = qsizetype(sizeof(HandOverMessage::Answer)) - 1;
    while (answer.size() < answerSize && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(deadline.remainingTime()))
            break;
        answer += socket.read(answerSize - answer.size());
    }
    if (answer != HandOverMessage::Answer)
        return Answer::None;
    // The editor opens the file only on this word. An editor that has gone since its answer
    // cannot take it, and one of an earlier version has opened the file already: either way
    // the answer stands.
    socket.write(HandOverMessage::Confirm);
    socket.waitForBytesWritten(AnswerTimeoutMs);
    return Answer::Taken;
}

bool QtSingleInstance::listen()
{
    // Nobody listens: a socket left there belongs to an editor that was killed.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return m_server->listen(socketPath());
}

void QtSingleInstance::serve(QLocalSocket *socket)
{
    socket->setReadBufferSize(HandOverMessage::MaxBytes + 1);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A caller that says nothing is not waited for. The wait outlasts the caller's own, so that
    // a word sent in time is never cut off; one that waited out a stop of the editor is read
    // before the expired wait runs, as Qt takes a ready socket before its timers.
    QTimer::singleShot(CallerPatienceMs, socket, &QLocalSocket::abort);
    auto fileName = std::make_shared<std::optional<QString>>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, fileName] {
        if (!*fileName) {
            const QByteArray received = socket->peek(HandOverMessage::MaxBytes + 1);
            if (!received.contains('\n')) {
                if (received.size() > HandOverMessage::MaxBytes)
                    socket->abort();
                return;
            }
            // Anything behind the name came before the answer: no caller of ours sends that.
            *fileName = HandOverMessage::decode(socket->readAll());
            if (!*fileName) {
                socket->abort();
                return;
            }
            socket->write(HandOverMessage::Answer);
        }
        constexpr qsizetype ConfirmSize = qsizetype(sizeof(HandOverMessage::Confirm)) - 1;
        if (socket->bytesAvailable() < ConfirmSize)
            return;
        if (socket->readAll() != HandOverMessage::Confirm) {
            socket->abort();
            return;
        }
        socket->disconnectFromServer();
        if (const QString name = **fileName; !name.isEmpty()) {
            // Not from inside the socket's signal: what the editor does with the file may wait
            // in a box, and the socket may be gone when the box returns.
            QMetaObject::invokeMethod(
                this, [this, name] { emit fileHandedOver(name); }, Qt::QueuedConnection);
        }
    });
}
