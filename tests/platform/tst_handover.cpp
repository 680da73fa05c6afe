// The running editor's side of the hand-over, and what it accepts as a message.
#include "handovermessage.h"
#include "qtsingleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

// A slot with a _data twin runs once for each of its rows. The two tests of the running side claim
// a folder inside a fresh QTemporaryDir, so rows share nothing.
class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encodeRefusesWhatCannotBeSent();
    void runningEditorAnswersOneMessage_data();
    void runningEditorAnswersOneMessage();
    void unsafeFolder_data();
    void unsafeFolder();
};

void TestHandOver::decode_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("fileName");

    // The slash counts: 1 + (MaxFileNameBytes - 1) is exactly the cap. The row "one byte too long"
    // puts one more "a" before the line end and must fail.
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
    // The length is given because a plain C string would end at the NUL: "/a" is 2 bytes, the NUL
    // 1, "b.asl" 5 and the line end 1, so 9.
    QTest::newRow("NUL inside") << QByteArray("/a\0b.asl\n", 9) << false << QString();
    // A decoder that quietly drops the mark would see a good path behind it; the message has to be
    // refused all the same.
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
        // What is accepted must also encode back to the very same bytes, the empty name to a bare
        // line end.
        QCOMPARE(HandOverMessage::encode(fileName), std::optional<QByteArray>(message));
    }
}

void TestHandOver::encodeRefusesWhatCannotBeSent()
{
    QVERIFY(!HandOverMessage::encode(u"relative.asl"_s));
    QVERIFY(!HandOverMessage::encode(u"/a\nb.asl"_s));
    // One over the cap: the slash and MaxFileNameBytes letters.
    QVERIFY(!HandOverMessage::encode(u'/' + QString(HandOverMessage::MaxFileNameBytes, u'a')));
    // The cap counts bytes, not characters.
    QVERIFY(!HandOverMessage::encode(
        u'/' + QString(HandOverMessage::MaxFileNameBytes / 2, QChar(u'ж'))));
}

void TestHandOver::runningEditorAnswersOneMessage_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("a pack") << "/packs/std.asl\n"_ba << QStringList { u"/packs/std.asl"_s };
    QTest::newRow("nothing to open") << "\n"_ba << QStringList();
    QTest::newRow("garbage") << "/a.asl\n/b.asl\n"_ba << QStringList();
    // With no line end to find, a reader that waits only for one would keep the client connected.
    QTest::newRow("longer than the cap, no line end")
        << QByteArray(HandOverMessage::MaxBytes + 64, '/') << QStringList();
}

void TestHandOver::runningEditorAnswersOneMessage()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, opened);

    QTemporaryDir runtime;
    QtSingleInstance running(runtime.filePath(u"grinwright"_s));
    QVERIFY(running.claim(QString()));
    // Set up before the client connects, so that no signal is missed.
    QSignalSpy handedOver(&running, &SingleInstance::fileHandedOver);

    QLocalSocket client;
    client.connectToServer(running.socketPath());
    QVERIFY(client.waitForConnected(5000));
    client.write(message);
    // Both ends live in this thread. qWaitFor() runs the event loop, which lets the running side
    // read, answer and hang up; a blocking wait on the client would starve it.
    QVERIFY(
        QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 20000));

    // A lone line end is valid too: it gets the answer although nothing is opened.
    const bool valid = HandOverMessage::decode(message).has_value();
    // Only a message taken gets the answer; anything else is cut off unanswered.
    QCOMPARE(client.readAll(), valid ? QByteArray(HandOverMessage::Answer) : QByteArray());
    QStringList received;
    for (const QList<QVariant> &signal : handedOver)
        received.append(signal.constFirst().toString());
    // A signal with an empty name would add an item here, so "nothing to open" passes only if no
    // signal came.
    QCOMPARE(received, opened);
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
        // The target is private itself, which leaves the link as the only ground for refusal.
        QVERIFY(QDir().mkdir(runtime.filePath(u"elsewhere"_s), Private));
        QVERIFY(QFile::link(runtime.filePath(u"elsewhere"_s), folder));
    } else {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (kind == u"foreign") {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        // The test runs as user 0 at this point, so 65534 is another user.
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }

    QtSingleInstance start(folder);
    QCOMPARE(start.claim(u"/packs/std.asl"_s), used);
    // The three results go together: a claim that fails gives a reason and leaves no socket, one
    // that succeeds gives none and has its socket.
    QCOMPARE(start.refusal().isEmpty(), used);
    QCOMPARE(QFileInfo::exists(start.socketPath()), used);
    // Qt's flags hold one hex digit for each class: 0x0070 is the group, 0x0007 the others.
    if (used)
        QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x0077),
            QFileDevice::Permissions()); // group and others shut out
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
