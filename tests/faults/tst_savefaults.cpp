// SPDX-License-Identifier: GPL-3.0-or-later
#include "packwriter.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OldBytes = "Name = \"Old pack\"\r\nSmiley = \"old.gif\", 0, \":)\", \":)\"\r\n";

// A pack whose file takes a while to write: entryCount entries of four fieldSize-character fields.
SmilePack largePack(int entryCount, int fieldSize)
{
    SmilePack pack;
    pack.Name = u"Большой пакет"_s;
    const QString field(fieldSize, u'ж');
    pack.Items.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i)
        pack.Items.append({ field, field, field, field });
    pack.Count = qint16(entryCount);
    return pack;
}

// Bytes already written by child into a file below folder other than `except`; -1 while the
// child has none open. The open descriptors show the temporary file also when it has no name.
qint64 bytesWrittenBelow(pid_t child, const QString &folder, const QString &except)
{
    const QByteArray fds = "/proc/" + QByteArray::number(child) + "/fd";
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    const QByteArray skip = QFile::encodeName(except);
    DIR *dir = opendir(fds.constData());
    if (!dir)
        return -1;
    qint64 written = -1;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray path = fds + '/' + entry->d_name;
        char target[4096];
        const ssize_t size = readlink(path.constData(), target, sizeof target);
        if (size <= 0)
            continue;
        const QByteArray linked(target, size);
        struct stat info
        {
        };
        if (linked.startsWith(prefix) && linked != skip && stat(path.constData(), &info) == 0
            && S_ISREG(info.st_mode)) {
            written = info.st_size;
            break;
        }
    }
    closedir(dir);
    return written;
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterKeepsOldFile();
    void fileSizeLimitIsDiskFull();
    void unwritablePlace_data();
    void unwritablePlace();
};

void TestSaveFaults::killedWriterKeepsOldFile()
{
#ifndef Q_OS_LINUX
    QSKIP("needs /proc to see the writer's open files");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The descriptors name files by their real path.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString packFile = folder + u"/pack.asl"_s;
    SmilePack pack = largePack(SmilePack::MaxCount, 500);
    pack.PackFile = packFile;

    // The kill must land while the new file is being written; a writer that finished first
    // (a fast disk) replaced the file, so the old one is put back and it is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QVERIFY(writeFile(packFile, OldBytes));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const PackError error = SavePack(pack);
            _exit(error ? 1 : 0);
        }
        bool killed = false;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (bytesWrittenBelow(child, folder, packFile) > 0) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                killed = true;
                break;
            }
            usleep(100);
        }
        if (!killed) {
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the writer failed");
            continue;
        }
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(readFile(packFile), OldBytes);
        return;
    }
    QFAIL("the writer always finished before it could be killed");
}

void TestSaveFaults::fileSizeLimitIsDiskFull()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString packFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(packFile, OldBytes));
    SmilePack pack = largePack(2000, 200); // about 1.6 MB against a limit of 256 KiB
    pack.PackFile = packFile;

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Past the limit, write() fails with EFBIG instead of the process being killed.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 256 * 1024, 256 * 1024 };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(250);
        _exit(SavePack(pack).number & 0xFF);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), ErrorNumber::DiskFull);
    QCOMPARE(readFile(packFile), OldBytes);
}

void TestSaveFaults::unwritablePlace_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("number");

    QTest::newRow("folder missing") << u"missing/pack.asl"_s << ErrorNumber::PathNotFound;
    QTest::newRow("a folder where the pack file should be")
        << u"folder.asl"_s << ErrorNumber::FileAccess;
    QTest::newRow("read-only file") << u"readonly.asl"_s << ErrorNumber::PermissionDenied;
    QTest::newRow("a FIFO where the pack file should be")
        << u"fifo.asl"_s << ErrorNumber::FileAccess;
    QTest::newRow("a link to a FIFO") << u"fifolink.asl"_s << ErrorNumber::FileAccess;
}

// Root may write to a read-only file anyway; the file's mode decides all the same.
void TestSaveFaults::unwritablePlace()
{
    QFETCH(QString, place);
    QFETCH(int, number);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"folder.asl"_s));
    const QString readOnly = dir.filePath(u"readonly.asl"_s);
    QVERIFY(writeFile(readOnly, OldBytes));
    QVERIFY(
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString fifo = dir.filePath(u"fifo.asl"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(fifo, dir.filePath(u"fifolink.asl"_s)));

    SmilePack pack = largePack(3, 10);
    pack.PackFile = dir.filePath(place);
    const PackError error = SavePack(pack);
    QCOMPARE(error.number, number);

    QCOMPARE(readFile(readOnly), OldBytes);
    QVERIFY(QFileInfo(dir.filePath(u"folder.asl"_s)).isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath(u"missing"_s)));
    struct stat info
    {
    };
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QVERIFY(QFileInfo(dir.filePath(u"fifolink.asl"_s)).isSymLink());
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        QStringList({ u"fifo.asl"_s, u"fifolink.asl"_s, u"folder.asl"_s, u"readonly.asl"_s }));
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
