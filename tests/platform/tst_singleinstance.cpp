// SPDX-License-Identifier: GPL-3.0-or-later
// Real editor processes, each given the runtime folder of the test: the running one opens what
// later starts hand over. Each editor logs its captions to a file, through a library preloaded
// into it, which is how a test sees it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

// Only how long a wait may take before it counts as failed: every wait ends on its event. Under
// load an editor's start alone may take seconds, and a start that is not answered waits for the
// start lock and the answer first.
constexpr int Patience = 60000;

class Editors
{
public:
    Editors()
    {
        QDir dir(m_root.path());
        dir.mkdir(u"runtime"_s);
        QFile::setPermissions(dir.filePath(u"runtime"_s),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString &name : { u"a.asl"_s, u"b.asl"_s, u"c.asl"_s }) {
            QFile pack(dir.filePath(name));
            if (pack.open(QIODevice::WriteOnly))
                pack.write("Name = \"Test\"\r\nSmiley = \"\", 0, \":)\", \":)\"\r\n");
        }
        // Its first picture is not there: opening it shows a box.
        QFile missing(dir.filePath(u"missing.asl"_s));
        if (missing.open(QIODevice::WriteOnly))
            missing.write("Name = \"Test\"\r\nSmiley = \"gone.gif\", 0, \":)\", \":)\"\r\n");
    }

    QString path(const QString &name) const { return QDir(m_root.path()).filePath(name); }
    QString runtime() const { return path(u"runtime"_s); }

    // An editor with its own caption log, started in the packs' folder.
    QProcess *start(const QString &log, const QStringList &arguments = {})
    {
        // The caller gets a plain pointer that it must not delete. It stays valid when the vector
        // grows, since only the unique_ptrs move, not the processes.
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime());
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"GRINWRIGHT_TEST_TITLE_LOG"_s, path(log));
        // The dynamic loader of the child loads the logger before the program's own libraries.
        // Only the child's environment is changed.
        env.insert(u"LD_PRELOAD"_s, QStringLiteral(TITLE_LOGGER));
        // Under AddressSanitizer its runtime need not be loaded before the logger.
        env.insert(u"ASAN_OPTIONS"_s,
            (env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s)
                .mid(env.contains(u"ASAN_OPTIONS"_s) ? 0 : 1));
        process->setProcessEnvironment(env);
        // A relative name such as "a.asl" is found from here.
        process->setWorkingDirectory(m_root.path());
        // Returns without waiting for the editor to come up, so callers wait for a caption, the
        // socket or the end of the process.
        process->start(QStringLiteral(EDITOR_EXECUTABLE), arguments);
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // Reads the log anew at each call. An editor that never logged a caption has no file, which
    // gives the same empty list as an empty log.
    QStringList titles(const QString &log) const
    {
        QFile file(path(log));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // A caption counts even if another has replaced it since, because the log keeps them all.
    bool waitForTitle(const QString &log, const QString &title) const
    {
        return QTest::qWaitFor([&] { return titles(log).contains(title); }, Patience);
    }

    // kill() ends a stopped process too. Each one is waited for here, before the members go, so
    // that no editor still writes into the folder while it is removed.
    ~Editors()
    {
        for (const auto &process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

private:
    QTemporaryDir m_root;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// A second start hands over and ends at once: exit 0, nothing said, no window of its own.
void checkHandedOver(Editors &editors, const QString &pack)
{
    // No pack means no argument at all, not an empty one.
    QProcess *second
        = editors.start(u"second.log"_s, pack.isEmpty() ? QStringList() : QStringList { pack });
    QVERIFY(second->waitForFinished(Patience));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(second->readAllStandardError(), QByteArray());
    // Calls within one test share this log, so a window opened by an earlier second start would
    // show up here too.
    QCOMPARE(editors.titles(u"second.log"_s), QStringList());
}

} // namespace

// Each slot, and each data row, builds its own Editors, so the order of the tests does not matter.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void packNamedAtStartOpens();
    void secondStartHandsItsPackOver();
    void secondStartWithoutPackEndsSilently();
    void staleSocketIsTakenOver();
    void stoppedEditorKeepsItsSocket();
    void runtimeFolderOpenToOthersIsClosed();
    void lockThatCannotBeTakenDoesNotStop_data();
    void lockThatCannotBeTakenDoesNotStop();
};

void TestSingleInstance::packNamedAtStartOpens()
{
    Editors editors;
    // Behind options QApplication takes itself, with their values.
    editors.start(u"first.log"_s,
        { u"-style"_s, u"fusion"_s, u"-reverse"_s, u"-qwindowgeometry"_s, u"600x500+0+0"_s,
            u"a.asl"_s });
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright a.asl"_s));
    QCOMPARE(editors.titles(u"first.log"_s).constFirst(), u"Grinwright"_s);
}

void TestSingleInstance::secondStartHandsItsPackOver()
{
    Editors editors;
    QProcess *first = editors.start(u"first.log"_s, { u"a.asl"_s });
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright a.asl"_s));

    // A relative name is the second start's own: the running window gets it in full.
    checkHandedOver(editors, u"b.asl"_s);
    // A failed check in checkHandedOver() returns from that function only; the caller has to stop
    // by itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright b.asl"_s));
    QCOMPARE(first->state(), QProcess::Running);
}

void TestSingleInstance::secondStartWithoutPackEndsSilently()
{
    Editors editors;
    QProcess *first = editors.start(u"first.log"_s);
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright"_s));
    // The caption alone does not tell that anyone listens. Without the socket the next start could
    // find nobody to hand over to.
    QVERIFY(QTest::qWaitFor(
        [&] { return QFileInfo::exists(editors.runtime() + u"/grinwright/instance"_s); },
        Patience));

    checkHandedOver(editors, QString());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(first->state(), QProcess::Running);
    // The running window is asked to open nothing: its caption stays the no-pack one.
    checkHandedOver(editors, u"a.asl"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright a.asl"_s));
    // The whole list is compared: a caption taken in answer to the empty hand-over would stand
    // between these two.
    QCOMPARE(
        editors.titles(u"first.log"_s), QStringList({ u"Grinwright"_s, u"Grinwright a.asl"_s }));
}

void TestSingleInstance::staleSocketIsTakenOver()
{
    Editors editors;
    QProcess *killed = editors.start(u"killed.log"_s);
    const QString socket = editors.runtime() + u"/grinwright/instance"_s;
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, Patience));
    // SIGKILL gives the editor no chance to clean up, so its socket file stays behind with nobody
    // listening.
    killed->kill();
    QVERIFY(killed->waitForFinished());
    // The premise of the test: with the file gone, the next start would have nothing to take over.
    QVERIFY(QFileInfo::exists(socket));

    editors.start(u"next.log"_s, { u"a.asl"_s });
    QVERIFY(editors.waitForTitle(u"next.log"_s, u"Grinwright a.asl"_s));
    // It listens in the killed editor's place.
    checkHandedOver(editors, u"b.asl"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(editors.waitForTitle(u"next.log"_s, u"Grinwright b.asl"_s));
}

void TestSingleInstance::stoppedEditorKeepsItsSocket()
{
    Editors editors;
    QProcess *first = editors.start(u"first.log"_s, { u"a.asl"_s });
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright a.asl"_s));
    QVERIFY(QTest::qWaitFor(
        [&] { return QFileInfo::exists(editors.runtime() + u"/grinwright/instance"_s); },
        Patience));
    QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);

    // Slow is not gone: each later start says so and opens nothing, also once the editor goes
    // on, though their calls wait for it there. Opening the second would show a box.
    QProcess *late = editors.start(u"late.log"_s, { u"b.asl"_s });
    QProcess *later = editors.start(u"later.log"_s, { u"missing.asl"_s });
    const bool ended = late->waitForFinished(Patience) && later->waitForFinished(Patience);
    ::kill(pid_t(first->processId()), SIGCONT);
    QVERIFY(ended);
    for (QProcess *start : { late, later }) {
        QCOMPARE(start->exitCode(), 1);
        QVERIFY(start->readAllStandardError().contains("does not answer"));
    }
    QCOMPARE(editors.titles(u"late.log"_s) + editors.titles(u"later.log"_s), QStringList());

    // The first still holds the socket and takes what the next starts hand over, a box and
    // all; by the time the last is open, every call before it has been dealt with.
    for (const QString &pack : { u"missing.asl"_s, u"c.asl"_s }) {
        checkHandedOver(editors, pack);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright "_s + pack));
    }
    QCOMPARE(first->state(), QProcess::Running);
    QStringList shown = editors.titles(u"first.log"_s);
    QCOMPARE(shown.filter(QRegularExpression(u"^box: "_s)).size(), 1);
    shown.removeIf([](const QString &line) { return line.startsWith(u"box: "_s); });
    QCOMPARE(shown,
        QStringList({ u"Grinwright"_s, u"Grinwright a.asl"_s, u"Grinwright missing.asl"_s,
            u"Grinwright c.asl"_s }));
}

void TestSingleInstance::runtimeFolderOpenToOthersIsClosed()
{
    Editors editors;
    const QString folder = editors.runtime() + u"/grinwright"_s;
    // Made before any editor runs, readable by others, so the first start finds it and has to
    // tighten it.
    QVERIFY(QDir().mkdir(folder,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther));
    editors.start(u"first.log"_s, { u"a.asl"_s });
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright a.asl"_s));
    // Read after the pack's caption, when the start is past its work on the folder.
    QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x0077),
        QFileDevice::Permissions());
    checkHandedOver(editors, u"b.asl"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright b.asl"_s));
}

void TestSingleInstance::lockThatCannotBeTakenDoesNotStop_data()
{
    // lockPath is relative to the runtime folder; folder chooses between a directory and a lock
    // file at that place.
    QTest::addColumn<QString>("lockPath");
    QTest::addColumn<bool>("folder");

    // The lock of earlier versions, and the lock a start holds while it asks and listens.
    QTest::newRow("old lock naming another host") << u"grinwright.lock"_s << false;
    QTest::newRow("folder at the old lock path") << u"grinwright.lock"_s << true;
    QTest::newRow("start lock naming another host") << u"grinwright/start.lock"_s << false;
    QTest::newRow("folder at the start lock path") << u"grinwright/start.lock"_s << true;
}

void TestSingleInstance::lockThatCannotBeTakenDoesNotStop()
{
    QFETCH(QString, lockPath);
    QFETCH(bool, folder);

    Editors editors;
    const QDir runtime(editors.runtime());
    // The rows for the start lock need this parent. It is private, so that its permissions play no
    // part here.
    QVERIFY(runtime.mkdir(
        u"grinwright"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (folder) {
        // A directory at the path keeps a lock file from being created there.
        QVERIFY(runtime.mkpath(lockPath));
    } else {
        QFile lock(runtime.filePath(lockPath));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The host stands last. Whether a process of another host still lives cannot be asked
        // here, so the lock cannot be found stale that way.
        lock.write("4242\ngrinwright\nanother-host.example\n");
    }

    editors.start(u"first.log"_s, { u"a.asl"_s });
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright a.asl"_s));
    // Opening the pack is not enough: the editor must also listen, or this start would open a
    // window of its own.
    checkHandedOver(editors, u"b.asl"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(editors.waitForTitle(u"first.log"_s, u"Grinwright b.asl"_s));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
