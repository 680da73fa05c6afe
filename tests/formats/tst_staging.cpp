// SPDX-License-Identifier: GPL-3.0-or-later
// Staging's moves when the file system does what a test cannot wait for: a file appears at a
// target after the check, a rename fails half-way, another run is busy in the same folder. The
// system calls are wrapped at link time (see CMakeLists.txt), so the code under test is the
// code that ships.
#include "archivemaking.h"
#include "formatstestdata.h"
#include "packunpack.h"
#include "staging.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the wrapped calls do before (or instead of) the real one; empty: just the real one.
std::function<void(const QString &folder)> beforeSync;
std::function<int(const QString &from, const QString &to)> renameFault;
std::function<void(const QString &pattern)> beforeUniqueFolder;

} // namespace

// The real calls and their wraps, by the names the linker gives them.
extern "C" {
int __real__ZN11SystemFiles14syncFileSystemERK7QString(const QString &folder);
int __real__ZN11SystemFiles10renamePathERK7QStringS2_(const QString &from, const QString &to);
QString __real__ZN11SystemFiles16makeUniqueFolderERK7QString(const QString &pattern);

int __wrap__ZN11SystemFiles14syncFileSystemERK7QString(const QString &folder)
{
    if (beforeSync)
        beforeSync(folder);
    return __real__ZN11SystemFiles14syncFileSystemERK7QString(folder);
}

int __wrap__ZN11SystemFiles10renamePathERK7QStringS2_(const QString &from, const QString &to)
{
    if (renameFault) {
        if (const int error = renameFault(from, to))
            return error;
    }
    return __real__ZN11SystemFiles10renamePathERK7QStringS2_(from, to);
}

QString __wrap__ZN11SystemFiles16makeUniqueFolderERK7QString(const QString &pattern)
{
    if (beforeUniqueFolder)
        beforeUniqueFolder(pattern);
    return __real__ZN11SystemFiles16makeUniqueFolderERK7QString(pattern);
}
}

namespace {

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestStaging : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fileAppearingAfterTheCheckIsNeverReplaced_data();
    void fileAppearingAfterTheCheckIsNeverReplaced();
    void failedRenamePutsBackWhatItReplaced_data();
    void failedRenamePutsBackWhatItReplaced();
    void journalAppearsWhole();
    void runningStagingIsNeverRemoved_data();
    void runningStagingIsNeverRemoved();
    void failedUnpackRemovesOnlyItsOwnEmptyFolder_data();
    void failedUnpackRemovesOnlyItsOwnEmptyFolder();
};

void TestStaging::cleanup()
{
    beforeSync = {};
    renameFault = {};
    beforeUniqueFolder = {};
}

// The check at the start of place() saw no file; one appears before the move. Whatever the
// plan said of a file already there, the newcomer stays and the placing fails.
void TestStaging::fileAppearingAfterTheCheckIsNeverReplaced_data()
{
    QTest::addColumn<int>("taken");
    QTest::newRow("refused when taken") << int(Staging::Taken::Refuse);
    QTest::newRow("a file to replace, none there at the check") << int(Staging::Taken::ReplaceFile);
}

void TestStaging::fileAppearingAfterTheCheckIsNeverReplaced()
{
    QFETCH(int, taken);
    QTemporaryDir dir;
    const QString target = dir.filePath(u"theme.zip"_s);
    {
        Staging staging(dir.path(), u"test");
        QVERIFY(!staging.error());
        QVERIFY(!staging.write(u"package"_s, "ours"));
        staging.plan(u"package"_s, target, Staging::Taken(taken));
        beforeSync = [&](const QString &) {
            QVERIFY(writeBytes(target, "theirs"));
        };
        QVERIFY(staging.place());
    }
    QCOMPARE(fileBytes(target), QByteArray("theirs"));
    QCOMPARE(namesIn(dir.path()), QStringList { u"theme.zip"_s });
}

// The file a move replaces is set aside first; when the move itself then fails, that file
// and every earlier move's are put back as they were.
void TestStaging::failedRenamePutsBackWhatItReplaced_data()
{
    QTest::addColumn<int>("failing"); // which move's rename fails, from 0
    QTest::newRow("the only move") << 0;
    QTest::newRow("the second of two") << 1;
}

void TestStaging::failedRenamePutsBackWhatItReplaced()
{
    QFETCH(int, failing);
    QTemporaryDir dir;
    const QStringList targets = { dir.filePath(u"a.png"_s), dir.filePath(u"b.png"_s) };
    for (const QString &target : targets)
        QVERIFY(writeBytes(target, "old " + target.toUtf8()));
    {
        Staging staging(dir.path(), u"test");
        QVERIFY(!staging.error());
        for (int i = 0; i <= failing; ++i) {
            const QString name = u"new%1"_s.arg(i);
            QVERIFY(!staging.write(name, "new"));
            staging.plan(name, targets.at(i));
        }
        // The move of the staged file to its target: the second rename of that move.
        const QString failingName = staging.filePath(u"new%1"_s.arg(failing));
        renameFault = [&](const QString &from, const QString &) {
            return from == failingName ? EIO : 0;
        };
        const PackError error = staging.place();
        QCOMPARE(error.number, ErrorNumber::FileAccess);
        renameFault = {};
    }
    for (const QString &target : targets)
        QCOMPARE(fileBytes(target), "old " + target.toUtf8());
    QCOMPARE(namesIn(dir.path()), QStringList({ u"a.png"_s, u"b.png"_s }));
}

// A second staging in the same folder clears what dead runs left, never a live one's folder:
// neither one that holds its lock, nor one that has made its lock but not yet named it.
// A run killed while it writes its journal must not leave a half journal, which a later run
// cannot read and so leaves to the user: the journal comes into place whole, by a rename.
void TestStaging::journalAppearsWhole()
{
    QTemporaryDir dir;
    QStringList journals;
    {
        Staging staging(dir.path(), u"test");
        QVERIFY(!staging.error());
        QVERIFY(!staging.write(u"package"_s, "ours"));
        staging.plan(u"package"_s, dir.filePath(u"theme.zip"_s));
        const QString journal = staging.filePath(u"journal"_s);
        renameFault = [&](const QString &from, const QString &to) {
            if (to == journal && !QFileInfo::exists(journal)) {
                QJsonParseError parsed;
                const QJsonDocument document = QJsonDocument::fromJson(fileBytes(from), &parsed);
                if (parsed.error == QJsonParseError::NoError && document.isArray())
                    journals.append(from);
            }
            return 0;
        };
        QVERIFY(!staging.place());
        renameFault = {};
    }
    QCOMPARE(journals.size(), 1);
    QCOMPARE(namesIn(dir.path()), QStringList { u"theme.zip"_s });
}

void TestStaging::runningStagingIsNeverRemoved_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("kept");
    QTest::newRow("running, its lock held") << u"running"_s << true;
    QTest::newRow("starting, its fresh lock held") << u"starting"_s << true;
    QTest::newRow("dead, its lock free") << u"dead"_s << false;
}

void TestStaging::runningStagingIsNeverRemoved()
{
    QFETCH(QString, state);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    std::optional<Staging> first;
    QString folder;
    int freshLock = -1;
    if (state == u"running") {
        first.emplace(dir.path(), u"test");
        QVERIFY(!first->error());
        folder = first->path();
    } else {
        folder = dir.filePath(u".grinwright-test-AbCdEf"_s);
        QVERIFY(QDir().mkdir(folder));
        const QString lock = folder + (state == u"starting" ? u"/lock.new"_s : u"/lock"_s);
        freshLock = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(freshLock >= 0);
        if (state == u"starting")
            QCOMPARE(::flock(freshLock, LOCK_EX | LOCK_NB), 0);
        else
            ::close(freshLock);
    }
    QVERIFY(writeBytes(folder + u"/theme/smile.png"_s, "staged"));

    {
        Staging second(dir.path(), u"test");
        QVERIFY(!second.error());
    }
    QCOMPARE(QFileInfo::exists(folder + u"/theme/smile.png"_s), kept);
    if (kept)
        QCOMPARE(fileBytes(folder + u"/theme/smile.png"_s), QByteArray("staged"));
    if (state == u"starting")
        ::close(freshLock);
}

// A failed unpack takes away the target folder only when it made it, and only while it is
// empty: what another program put there meanwhile stays with the folder.
void TestStaging::failedUnpackRemovesOnlyItsOwnEmptyFolder_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("othersFile");
    QTest::addColumn<bool>("kept");
    QTest::newRow("made by the unpack") << false << false << false;
    QTest::newRow("made by the unpack, another file put there") << false << true << true;
    QTest::newRow("there before, empty") << true << false << true;
}

void TestStaging::failedUnpackRemovesOnlyItsOwnEmptyFolder()
{
    QFETCH(bool, existed);
    QFETCH(bool, othersFile);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"nopack.zip"_s);
    QVERIFY(makeArchive(archive, true, { file("img/x.png", "x") }));
    const QString target = dir.filePath(u"packs"_s);
    if (existed)
        QVERIFY(QDir().mkdir(target));
    if (othersFile)
        beforeUniqueFolder = [&](const QString &) {
            QVERIFY(writeBytes(target + u"/mine.txt"_s, "mine"));
        };

    const UnpackResult result = unpackPack(archive, target);
    QCOMPARE(result.error.number, ErrorNumber::FileNotFound);
    QCOMPARE(QFileInfo(target).isDir(), kept);
    if (kept)
        QCOMPARE(namesIn(target), othersFile ? QStringList { u"mine.txt"_s } : QStringList());
}

QTEST_GUILESS_MAIN(TestStaging)
#include "tst_staging.moc"
