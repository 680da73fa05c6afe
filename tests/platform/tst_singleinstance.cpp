// Two real editor processes sharing one runtime folder: only the first one stays.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartEndsAtOnce();
    void staleLockDoesNotStopTheNextStart();

private:
    void start(QProcess &process, const QTemporaryDir &runtime) const;
    bool waitForLock(const QTemporaryDir &runtime) const;
};

void TestSingleInstance::start(QProcess &process, const QTemporaryDir &runtime) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(EDITOR_EXECUTABLE), {});
    QVERIFY(process.waitForStarted());
}

bool TestSingleInstance::waitForLock(const QTemporaryDir &runtime) const
{
    return QTest::qWaitFor(
        [&] { return QFileInfo::exists(runtime.filePath(u"grinwright.lock"_s)); }, 20000);
}

void TestSingleInstance::secondStartEndsAtOnce()
{
    QTemporaryDir runtime;
    QProcess first;
    start(first, runtime);
    QVERIFY(waitForLock(runtime));

    QProcess second;
    start(second, runtime);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());

    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

void TestSingleInstance::staleLockDoesNotStopTheNextStart()
{
    QTemporaryDir runtime;
    QProcess killed;
    start(killed, runtime);
    QVERIFY(waitForLock(runtime));
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QVERIFY(QFileInfo::exists(runtime.filePath(u"grinwright.lock"_s)));

    QProcess next;
    start(next, runtime);
    // It takes the lock over and keeps running instead of ending as a second instance.
    QVERIFY(!next.waitForFinished(3000));
    QCOMPARE(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
