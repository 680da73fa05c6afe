// SPDX-License-Identifier: GPL-3.0-or-later
// The running editor's side of the hand-over, and what it accepts as a message.
#include "handovermessage.h"
#include "qtsingleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Checks the message format on its own first, then a live QtSingleInstance in a temporary folder,
// called over a bare QLocalSocket or by a second QtSingleInstance. The exchange runs name, answer,
// confirmation, and a file counts as handed over only after the last of these. The instance under
// test lives in the test's own thread, so it reads and answers only while that thread runs its
// event loop. Waits in the main thread therefore go through QTest::qWaitFor, and callers that
// block get a thread of their own.
class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encodeRefusesWhatCannotBeSent();
    void runningEditorOpensWhatItsCallerConfirms_data();
    void runningEditorOpensWhatItsCallerConfirms();
    void confirmationWaitingOutAStopIsTaken();
    void unsafeFolder_data();
    void unsafeFolder();
};

void TestHandOver::decode_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("fileName");

    // The slash counts towards the cap: 1 + (MaxFileNameBytes - 1) bytes is exactly the longest
    // name accepted, so one more "a" in a later row is one too many.
    const QByteArray longest = '/' + QByteArray(HandOverMessage::MaxFileNameBytes - 1, 'a');
    QTest::newRow("full path") << "/home/u/Пакет.asl\n"_ba << true << u"/home/u/Пакет.asl"_s;
    QTest::newRow("no file") << "\n"_ba << true << QString();
    QTest::newRow("longest name") << longest + '\n' << true << QString::fromUtf8(longest);
    QTest::newRow("one byte too long") << longest + "a\n" << false << QString();
    QTest::newRow("relative name") << "pack.asl\n"_ba << false << QString();
    QTest::newRow("no line end") << "/p.asl"_ba << false << QString();
    QTest::newRow("two lines") << "/a.asl\n/b.asl\n"_ba << false << QString();
    QTest::newRow("bytes after the line") << "/a.asl\nx"_ba << false << QString();
    QTest::newRow("not UTF-8") << "/\xff\xfe.asl\n"_ba << false << QString();
    // The size is given because the constructor would otherwise stop at the NUL: "/a", NUL,
    // "b.asl" and the line end make 9 bytes.
    QTest::newRow("NUL inside") << QByteArray("/a\0b.asl\n", 9) << false << QString();
    QTest::newRow("byte order mark first") << "\xef\xbb\xbf/a.asl\n"_ba << false << QString();
}

void TestHandOver::decode()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);
    QFETCH(QString, fileName);

    const std::optional<QString> decoded = HandOverMessage::decode(message);
    QCOMPARE(decoded.has_value(), accepted);
    if (accepted) {
        QCOMPARE(*decoded, fileName);
        // What decodes must encode back to the same bytes, so both directions keep one format; for
        // no file that is a lone line end.
        QCOMPARE(HandOverMessage::encode(fileName), std::optional<QByteArray>(message));
    }
}

void TestHandOver::encodeRefusesWhatCannotBeSent()
{
    QVERIFY(!HandOverMessage::encode(u"relative.asl"_s));
    QVERIFY(!HandOverMessage::encode(u"/a\nb.asl"_s));
    // The slash comes on top of a full cap of letters, which makes the name one byte too long.
    QVERIFY(!HandOverMessage::encode(u'/' + QString(HandOverMessage::MaxFileNameBytes, u'a')));
    // The cap counts bytes, not characters.
    QVERIFY(!HandOverMessage::encode(
        u'/' + QString(HandOverMessage::MaxFileNameBytes / 2, QChar(u'ж'))));
}

void TestHandOver::runningEditorOpensWhatItsCallerConfirms_data()
{
    QTest::addColumn<QByteArray>("message");
    // Sent once the answer is there; null: the caller leaves without waiting for it.
    QTest::addColumn<QByteArray>("afterAnswer");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QStringList>("opened");

    const QByteArray pack = "/packs/std.asl\n"_ba;
    const QByteArray confirm(HandOverMessage::Confirm);
    QTest::newRow("confirmed") << pack << confirm << true << QStringList { u"/packs/std.asl"_s };
    QTest::newRow("caller gone before the answer")
        << pack << QByteArray() << false << QStringList();
    QTest::newRow("caller gone after the answer, nothing said")
        << pack << ""_ba << true << QStringList();
    QTest::newRow("half the word") << pack << confirm.left(1) << true << QStringList();
    QTest::newRow("another word") << pack << "no\n"_ba << true << QStringList();
    QTest::newRow("the word and more") << pack << confirm + "/b.asl\n" << true << QStringList();
    QTest::newRow("the word before the answer")
        << pack + confirm << ""_ba << false << QStringList();
    // The first five bytes are "/pack", with no line end, so the message never becomes complete.
    QTest::newRow("half the name") << pack.left(5) << QByteArray() << false << QStringList();
    QTest::newRow("nothing to open") << "\n"_ba << confirm << true << QStringList();
    QTest::newRow("garbage") << "/a.asl\n/b.asl\n"_ba << confirm << false << QStringList();
    // Without a line end only the size can show that this message is bad.
    QTest::newRow("longer than the cap, no line end")
        << QByteArray(HandOverMessage::MaxBytes + 64, '/') << confirm << false << QStringList();
}

void TestHandOver::runningEditorOpensWhatItsCallerConfirms()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, afterAnswer);
    QFETCH(bool, answered);
    QFETCH(QStringList, opened);

    QTemporaryDir runtime;
    // Each row gets a fresh folder, so no instance left by another row can answer in place of this
    // one.
    const QString folder = runtime.filePath(u"grinwright"_s);
    QtSingleInstance running(folder);
    // True means that this instance is now the running one; the empty name gives it nothing to
    // open.
    QVERIFY(running.claim(QString()));
    QStringList received;
    connect(&running, &SingleInstance::fileHandedOver, this,
        [&received](const QString &fileName) { received.append(fileName); });

    {
        // The socket lives in a block of its own: leaving it closes the connection, which is how
        // the caller is "gone" before the next start calls.
        QLocalSocket caller;
        caller.connectToServer(running.socketPath());
        QVERIFY(caller.waitForConnected(5000));
        caller.write(message);
        QVERIFY(caller.waitForBytesWritten(5000));
        if (!afterAnswer.isNull()) {
            // sizeof also counts the terminating zero, which is not sent.
            const qsizetype answerSize = qsizetype(sizeof(HandOverMessage::Answer)) - 1;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return caller.bytesAvailable() >= answerSize
                        || caller.state() == QLocalSocket::UnconnectedState;
                },
                20000));
            // Only a message taken gets the answer; anything else is cut off unanswered.
            QCOMPARE(
                caller.readAll(), answered ? QByteArray(HandOverMessage::Answer) : QByteArray());
            // A refused caller is already disconnected, so the confirmation in its row is not
            // written.
            if (caller.state() == QLocalSocket::ConnectedState) {
                caller.write(afterAnswer);
                // The result is not checked: with an empty afterAnswer there is nothing to write,
                // and the call returns false.
                caller.waitForBytesWritten(5000);
            }
        }
    }

    // The editor's own later start, behind it: once its file is there, the first caller's call
    // has been dealt with.
    const QString marker = u"/packs/next.asl"_s;
    std::atomic<bool> done = false;
    bool taken = false;
    // claim() blocks until it is answered, and the answer comes from this thread's event loop;
    // called here, it would wait for itself.
    std::thread next([&] {
        QtSingleInstance start(folder);
        // False with no refusal means handed over; false with a refusal would mean that the start
        // could neither hand over nor take the place.
        taken = !start.claim(marker) && start.refusal().isEmpty();
        done = true;
    });
    // The editor goes on answering while the start waits.
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 20000);
    // Joined before any check, because a failed QVERIFY returns at once and destroying a joinable
    // thread ends the program.
    next.join();
    QVERIFY(ended);
    QVERIFY(taken);
    QVERIFY(QTest::qWaitFor([&] { return received.contains(marker); }, 20000));
    // Order and number count too: "confirmed" gives std.asl then next.asl, the rows that open
    // nothing give next.asl alone.
    QCOMPARE(received, opened + QStringList { marker });
}

void TestHandOver::confirmationWaitingOutAStopIsTaken()
{
    QTemporaryDir runtime;
    QtSingleInstance running(runtime.filePath(u"grinwright"_s));
    QVERIFY(running.claim(QString()));
    QStringList received;
    connect(&running, &SingleInstance::fileHandedOver, this,
        [&received](const QString &fileName) { received.append(fileName); });

    // The caller has its answer and confirms while the editor is stopped, longer than the
    // editor waits on a caller: when it goes on, the word is there, and so is its time-out.
    std::atomic<bool> answered = false;
    std::atomic<bool> stopped = false;
    bool confirmed = false;
    std::thread caller([&] {
        QLocalSocket socket;
        socket.connectToServer(running.socketPath());
        socket.waitForConnected(5000);
        socket.write("/packs/std.asl\n");
        socket.waitForBytesWritten(5000);
        const qsizetype answerSize = qsizetype(sizeof(HandOverMessage::Answer)) - 1;
        // The answer may arrive in pieces; a time-out or a closed connection ends the loop.
        while (socket.bytesAvailable() < answerSize && socket.waitForReadyRead(5000)) { }
        answered = socket.readAll() == HandOverMessage::Answer;
        // Without an answer there is no stop to wait for, and the thread runs on to its end.
        while (answered && !stopped)
            QThread::msleep(5);
        socket.write(HandOverMessage::Confirm);
        confirmed = answered && socket.waitForBytesWritten(5000);
    });
    const bool answeredInTime = QTest::qWaitFor([&] { return answered.load(); }, 20000);
    // Set even if no answer came in time, so that the caller cannot wait for it forever and block
    // join().
    stopped = true;
    // Sleeping without an event loop is what stops the editor. The confirmation is written
    // meanwhile and stays in the socket's buffer until the loop runs again.
    QThread::msleep(11000);
    caller.join();
    QVERIFY(answeredInTime);
    QVERIFY(confirmed);
    QVERIFY(QTest::qWaitFor([&] { return !received.isEmpty(); }, 20000));
    QCOMPARE(received, QStringList { u"/packs/std.asl"_s });
}

void TestHandOver::unsafeFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("used");

    QTest::newRow("ours, open to others: closed and used") << u"open"_s << true;
    QTest::newRow("a link to a private folder: not used") << u"link"_s << false;
    QTest::newRow("a file in its place: not used") << u"file"_s << false;
    QTest::newRow("another user's: not used") << u"foreign"_s << false;
}

void TestHandOver::unsafeFolder()
{
    QFETCH(QString, kind);
    QFETCH(bool, used);
    QTemporaryDir runtime;
    const QString folder = runtime.filePath(u"grinwright"_s);
    constexpr QFileDevice::Permissions Private
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (kind == u"open" || kind == u"foreign") {
        QVERIFY(QDir().mkdir(folder,
            Private | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    } else if (kind == u"link") {
        // The target is private itself, so only its being reached through a link can be the reason
        // to refuse it.
        QVERIFY(QDir().mkdir(runtime.filePath(u"elsewhere"_s), Private));
        QVERIFY(QFile::link(runtime.filePath(u"elsewhere"_s), folder));
    } else {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (kind == u"foreign") {
        // Only root may give a folder away. Root could also still use it afterwards, so the
        // refusal has to come from the owner check, not from a failed access.
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }

    QtSingleInstance start(folder);
    // A folder in use makes this start the running instance, with a socket and no refusal;
    // otherwise claim() fails, gives a reason and leaves no socket.
    QCOMPARE(start.claim(u"/packs/std.asl"_s), used);
    QCOMPARE(start.refusal().isEmpty(), used);
    QCOMPARE(QFileInfo::exists(start.socketPath()), used);
    // The mask covers the group's bits (0x0070) and the others' (0x0007): the mode asked for
    // above, 0x7007, would leave 0x0007, a private folder leaves 0.
    if (used)
        QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x0077),
            QFileDevice::Permissions()); // group and others shut out
}

// No window is needed, but the sockets and qWaitFor need the event loop of the QCoreApplication
// this creates.
QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
