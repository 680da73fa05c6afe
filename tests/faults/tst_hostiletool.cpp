// SPDX-License-Identifier: GPL-3.0-or-later
#include "testhelpers.h"
#include "toolrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Run = ToolRun;

constexpr qint64 MiB = 1024 * 1024;

// A hang is a failure: every run gets a few seconds, far more than any case here needs.
Run runBriefly(const QStringList &arguments, const QString &standardOutput = QString())
{
    return runTool(arguments, standardOutput, 20000);
}

// What a path is, without opening anything that could block: the link (if any), the kind of
// what it reaches, and a regular file's size and, for small ones, a hash of its bytes.
QString stateOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    if (lstat(name.constData(), &info) != 0)
        return u"missing"_s;
    QString state;
    if (S_ISLNK(info.st_mode)) {
        state = u"link to "_s + QFileInfo(path).symLinkTarget() + u", "_s;
        if (stat(name.constData(), &info) != 0)
            return state + u"dangling"_s;
    }
    if (S_ISFIFO(info.st_mode))
        return state + u"FIFO"_s;
    if (S_ISCHR(info.st_mode))
        return state + u"character device"_s;
    if (S_ISDIR(info.st_mode))
        return state + u"folder"_s;
    state += u"file of %1 bytes"_s.arg(info.st_size);
    if (info.st_size < 16 * MiB)
        state += u" "_s
            + QString::fromLatin1(
                QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex());
    return state;
}

const QByteArray PackBytes = "Name = \"Faces\"\r\nSmiley = \"a.gif\", 0, \":)\", \":)\"\r\n";

// The fixtures of both tables, each under the name the rows use.
void makeFixtures(const QDir &dir)
{
    QVERIFY(writeFile(dir.filePath(u"pack.asl"_s), PackBytes));
    QVERIFY(writeFile(dir.filePath(u"text.asl"_s), "Dear diary,\nnothing happened.\n"));
    QVERIFY(writeFile(dir.filePath(u"text.txt"_s), "just some notes\r\n"));
    QVERIFY(writeFile(dir.filePath(u"picture.asl"_s),
        QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 29)));
    QVERIFY(writeFile(dir.filePath(u"pack.json"_s), R"({"header": {"Name": "Faces"}})"));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(u"fifo.asl"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(dir.filePath(u"fifo.asl"_s), dir.filePath(u"fifolink.asl"_s)));
    QVERIFY(QFile::link(u"/dev/zero"_s, dir.filePath(u"zero.asl"_s)));
    QVERIFY(QFile::link(u"/dev/urandom"_s, dir.filePath(u"urandom.asl"_s)));
    QVERIFY(QFile::link(dir.filePath(u"text.txt"_s), dir.filePath(u"textlink.asl"_s)));
    // Sparse: past the caps, yet they take no room on the disk.
    QFile sparsePack(dir.filePath(u"huge.asl"_s));
    QVERIFY(sparsePack.open(QIODevice::WriteOnly) && sparsePack.resize(512 * MiB + 1));
    QFile sparseJson(dir.filePath(u"huge.json"_s));
    QVERIFY(sparseJson.open(QIODevice::WriteOnly) && sparseJson.resize(1024 * MiB + 1));
}

} // namespace

class TestHostileTool : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void standardOutputTakesTheBytes_data();
    void standardOutputTakesTheBytes();
    void checkEscapesControlCharacters();
    void buildRefusesWhatWouldNotReadBack_data();
    void buildRefusesWhatWouldNotReadBack();
    void checkReportsWhatWouldNotReadBack_data();
    void checkReportsWhatWouldNotReadBack();
};

void TestHostileTool::reading_data()
{
    QTest::addColumn<QStringList>("arguments"); // %T is the temporary folder
    QTest::addColumn<QString>("input"); // the file whose state must not change
    QTest::addColumn<QByteArray>("message"); // after the input's name on the one error line

    const QByteArray notRegular = ": not a regular file (error 75)\n";
    const QByteArray tooLarge = ": larger than 512 MiB (error 7)\n";
    const QByteArray notAPack = ": not a pack: no header or entry line\n";
    QTest::newRow("dump of a FIFO")
        << QStringList { u"dump"_s, u"%T/fifo.asl"_s } << u"fifo.asl"_s << notRegular;
    QTest::newRow("check of a link to a FIFO")
        << QStringList { u"check"_s, u"%T/fifolink.asl"_s } << u"fifolink.asl"_s << notRegular;
    QTest::newRow("resave of a FIFO")
        << QStringList { u"resave"_s, u"%T/fifo.asl"_s } << u"fifo.asl"_s << notRegular;
    QTest::newRow("dump of a link to /dev/zero")
        << QStringList { u"dump"_s, u"%T/zero.asl"_s } << u"zero.asl"_s << notRegular;
    QTest::newRow("check of a link to /dev/urandom")
        << QStringList { u"check"_s, u"%T/urandom.asl"_s } << u"urandom.asl"_s << notRegular;
    QTest::newRow("resave of a link to /dev/zero") << QStringList { u"resave"_s, u"%T/zero.asl"_s,
        u"-o"_s, u"%T/out.asl"_s } << u"zero.asl"_s << notRegular;
    QTest::newRow("build from a FIFO")
        << QStringList { u"build"_s, u"%T/fifo.asl"_s, u"%T/out.asl"_s } << u"fifo.asl"_s
        << notRegular;
    QTest::newRow("dump of a pack over the cap")
        << QStringList { u"dump"_s, u"%T/huge.asl"_s } << u"huge.asl"_s << tooLarge;
    QTest::newRow("check of a pack over the cap")
        << QStringList { u"check"_s, u"%T/huge.asl"_s } << u"huge.asl"_s << tooLarge;
    QTest::newRow("resave of a pack over the cap")
        << QStringList { u"resave"_s, u"%T/huge.asl"_s } << u"huge.asl"_s << tooLarge;
    QTest::newRow("build from JSON over its cap") << QStringList { u"build"_s, u"%T/huge.json"_s,
        u"%T/out.asl"_s } << u"huge.json"_s << QByteArray(": larger than 1024 MiB (error 7)\n");
    QTest::newRow("resave of a text file")
        << QStringList { u"resave"_s, u"%T/text.asl"_s } << u"text.asl"_s << notAPack;
    QTest::newRow("resave of a picture named .asl")
        << QStringList { u"resave"_s, u"%T/picture.asl"_s } << u"picture.asl"_s << notAPack;
    QTest::newRow("resave through a link to another file")
        << QStringList { u"resave"_s, u"%T/textlink.asl"_s } << u"textlink.asl"_s << notAPack;
}

// Each input is refused at once with one line naming it, and neither it nor OUT changes.
void TestHostileTool::reading()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFixtures(QDir(dir.path()));
    const QString inputPath = dir.filePath(input);
    const QString outPath = dir.filePath(u"out.asl"_s);
    QVERIFY(writeFile(outPath, "old bytes\r\n"));
    const QString inputBefore = stateOf(inputPath);
    const QString linkTargetBefore = stateOf(dir.filePath(u"text.txt"_s));
    arguments.replaceInStrings(u"%T"_s, dir.path());

    const Run run = runBriefly(arguments);
    QVERIFY2(run.finished, "the tool did not end within its time");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "grinwright-pack: " + QFile::encodeName(inputPath) + message);
    QCOMPARE(stateOf(inputPath), inputBefore);
    QCOMPARE(stateOf(dir.filePath(u"text.txt"_s)), linkTargetBefore);
    QCOMPARE(readFile(outPath), QByteArray("old bytes\r\n"));
}

void TestHostileTool::writing_data()
{
    QTest::addColumn<QStringList>("arguments"); // %T is the temporary folder
    QTest::addColumn<QString>("target"); // the output that must survive unchanged, or empty
    QTest::addColumn<QString>("standardOutput"); // where the tool's standard output goes
    QTest::addColumn<QByteArray>("message"); // the one error line

    const QString none;
    const QByteArray notRegular = ": not a regular file (error 75)\n";
    QTest::newRow("resave -o a FIFO")
        << QStringList { u"resave"_s, u"%T/pack.asl"_s, u"-o"_s, u"%T/fifo.asl"_s } << u"fifo.asl"_s
        << none << "grinwright-pack: %T/fifo.asl" + notRegular;
    QTest::newRow("resave -o a link to a FIFO")
        << QStringList { u"resave"_s, u"%T/pack.asl"_s, u"-o"_s, u"%T/fifolink.asl"_s }
        << u"fifolink.asl"_s << none << "grinwright-pack: %T/fifolink.asl" + notRegular;
    QTest::newRow("build into a FIFO")
        << QStringList { u"build"_s, u"%T/pack.json"_s, u"%T/fifo.asl"_s } << u"fifo.asl"_s << none
        << "grinwright-pack: %T/fifo.asl" + notRegular;
    QTest::newRow("resave -o a device node")
        << QStringList { u"resave"_s, u"%T/pack.asl"_s, u"-o"_s, u"%T/null"_s } << u"null"_s << none
        << "grinwright-pack: %T/null" + notRegular;

    const QByteArray full = "grinwright-pack: standard output: disk full (error 61)\n";
    const QByteArray cut
        = "grinwright-pack: writing to standard output failed: No space left on device\n";
    const QString devFull = u"/dev/full"_s;
    QTest::newRow("dump > /dev/full")
        << QStringList { u"dump"_s, u"%T/pack.asl"_s } << none << devFull << full;
    QTest::newRow("resave -o - > /dev/full")
        << QStringList { u"resave"_s, u"%T/pack.asl"_s, u"-o"_s, u"-"_s } << u"pack.asl"_s
        << devFull << full;
    QTest::newRow("build to - > /dev/full")
        << QStringList { u"build"_s, u"%T/pack.json"_s, u"-"_s } << none << devFull << full;
    QTest::newRow("check with findings > /dev/full")
        << QStringList { u"check"_s, u"%T/pack.asl"_s } << none << devFull << cut;
    QTest::newRow("--help > /dev/full") << QStringList { u"--help"_s } << none << devFull << cut;
}

// No failure exits 0, and nothing but a regular file is ever replaced.
void TestHostileTool::writing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QString, standardOutput);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFixtures(QDir(dir.path()));
    if (target == u"null") {
        // A node of its own, never the system's /dev/null, in case the guard should fail.
        if (geteuid() != 0)
            QSKIP("making a device node needs root");
        QCOMPARE(mknod(QFile::encodeName(dir.filePath(target)).constData(), S_IFCHR | 0666,
                     makedev(1, 3)),
            0);
    }
    const QString before = target.isEmpty() ? QString() : stateOf(dir.filePath(target));
    arguments.replaceInStrings(u"%T"_s, dir.path());

    const Run run = runBriefly(arguments, standardOutput);
    QVERIFY2(run.finished, "the tool did not end within its time");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, message.replace("%T", QFile::encodeName(dir.path())));
    if (!target.isEmpty())
        QCOMPARE(stateOf(dir.filePath(target)), before);
}

void TestHostileTool::standardOutputTakesTheBytes_data()
{
    QTest::addColumn<QStringList>("toStandardOutput");
    QTest::addColumn<QStringList>("toFile"); // the same command writing %T/out.asl

    QTest::newRow("resave -o -") << QStringList { u"resave"_s, u"%T/pack.asl"_s, u"-o"_s,
        u"-"_s } << QStringList { u"resave"_s, u"%T/pack.asl"_s, u"-o"_s, u"%T/out.asl"_s };
    QTest::newRow("build to -") << QStringList { u"build"_s, u"%T/pack.json"_s, u"-"_s }
                                << QStringList { u"build"_s, u"%T/pack.json"_s, u"%T/out.asl"_s };
}

void TestHostileTool::standardOutputTakesTheBytes()
{
    QFETCH(QStringList, toStandardOutput);
    QFETCH(QStringList, toFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeFixtures(QDir(dir.path()));
    toStandardOutput.replaceInStrings(u"%T"_s, dir.path());
    toFile.replaceInStrings(u"%T"_s, dir.path());

    const Run piped = runBriefly(toStandardOutput);
    QVERIFY2(piped.finished, "the tool did not end within its time");
    QCOMPARE(piped.err, QByteArray());
    QCOMPARE(piped.exitCode, 0);
    const Run written = runBriefly(toFile);
    QCOMPARE(written.exitCode, 0);
    QVERIFY(!piped.out.isEmpty());
    QCOMPARE(piped.out, readFile(dir.filePath(u"out.asl"_s)));
    QCOMPARE(readFile(dir.filePath(u"pack.asl"_s)), PackBytes);
    QVERIFY(!QFileInfo::exists(dir.filePath(u"-"_s)));
}

// A value or a file name holding an escape sequence must not reach the terminal as one.
void TestHostileTool::checkEscapesControlCharacters()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pack = dir.filePath(u"a\x1B]0;title\x07.asl"_s);
    QVERIFY(writeFile(pack,
        "Smiley = \"\x1B[1A\x1B[2K.gif\", 0, \":)\", \":)\"\r\n"
        "Smiley = \"tab\there\xC2\x9B.gif\", 0, \":(\", \":(\"\r\n"));

    const Run run = runBriefly({ u"check"_s, pack });
    QVERIFY2(run.finished, "the tool did not end within its time");
    QCOMPARE(run.exitCode, 1);
    const QByteArray shownName = QFile::encodeName(dir.path()) + "/a\\x1B]0;title\\x07.asl";
    QCOMPARE(run.out,
        shownName + ":1: picture not found: \\x1B[1A\\x1B[2K.gif\n" + shownName
            + ":2: picture not found: tab\\x09here\\x9B.gif\n");
}

void TestHostileTool::buildRefusesWhatWouldNotReadBack_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("message"); // after "grinwright-pack: <json>: "

    QTest::newRow("a quote inside a quoted field")
        << QByteArray(R"({"entries": [{"Path": "a.gif", "Smiles": "say \"hi\""}]})")
        << QByteArray("entry 1 Smiles holds a double quote, so it would not read back as given");
    QTest::newRow("a quote in a header value")
        << QByteArray(R"({"header": {"Author": "Bob \"the\" Smith"}})")
        << QByteArray("header Author holds a double quote, so it would not read back as given");
    QTest::newRow("a lone surrogate")
        << QByteArray(R"({"entries": [{}, {"PasteSmile": ":\ud83d"}]})")
        << QByteArray("entry 2 PasteSmile holds half of a character (a lone surrogate), so it "
                      "would not read back as given");
    QTest::newRow("a comma in a Value")
        << QByteArray(R"({"entries": [{"Value": "1,5"}]})")
        << QByteArray("entry 1 Value holds a comma, which the reader drops, so it would not read "
                      "back as given");
    QTest::newRow("a space the reader trims")
        << QByteArray(R"({"header": {"Name": "Faces "}})")
        << QByteArray("header Name begins or ends with a space, which the reader trims, so it "
                      "would not read back as given");
    QTest::newRow("a Path beginning with .\\")
        << QByteArray(R"({"entries": [{"Path": ".\\a.gif"}]})")
        << QByteArray(
               "entry 1 Path begins with .\\, which the reader drops, so it would not read back "
               "as given");
}

void TestHostileTool::buildRefusesWhatWouldNotReadBack()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(u"in.json"_s);
    const QString out = dir.filePath(u"out.asl"_s);
    QVERIFY(writeFile(in, json));
    QVERIFY(writeFile(out, PackBytes));

    const Run run = runBriefly({ u"build"_s, in, out });
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, "grinwright-pack: " + QFile::encodeName(in) + ": " + message + '\n');
    QCOMPARE(readFile(out), PackBytes);
}

void TestHostileTool::checkReportsWhatWouldNotReadBack_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("finding"); // after "<pack>:1: "; empty for none

    QTest::newRow("the writer's form")
        << QByteArray(R"l(Smiley = "a.gif", 0, ":)", ":)")l") << QByteArray();
    QTest::newRow("a quote inside a field")
        << QByteArray(R"l(Smiley = "a.gif", 0, "say "hi"", ":)")l")
        << QByteArray("8 quotes where 6 are written: a quote inside a field shifts the fields "
                      "after it");
    QTest::newRow("a comma in a Value")
        << QByteArray(R"l(Smiley = "a.gif", 1,5, ":)", ":)")l")
        << QByteArray("Value holds a comma, which the reader drops: it does not read back as "
                      "written");
    QTest::newRow("spaces inside the quotes")
        << QByteArray(R"l(Smiley = "a.gif", 0, " :-P ", ":-P")l")
        << QByteArray("Smiles begins or ends with a space, which the reader trims: it does not "
                      "read back as written");
    QTest::newRow("a quote in a header value")
        << QByteArray(R"l(Author = "Bob "the" Smith")l")
        << QByteArray("4 quotes where 2 are written: a quote inside the value is lost");
    QTest::newRow("quotes around the selection size are the other accepted form")
        << QByteArray(R"l(SelectionSize = "30,30")l") << QByteArray();
}

void TestHostileTool::checkReportsWhatWouldNotReadBack()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, finding);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(u"a.gif"_s), "GIF89a"));
    const QString pack = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(pack, line + "\r\n"));

    const Run run = runBriefly({ u"check"_s, pack });
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out,
        finding.isEmpty() ? QByteArray() : QFile::encodeName(pack) + ":1: " + finding + '\n');
    QCOMPARE(run.exitCode, finding.isEmpty() ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestHostileTool)
#include "tst_hostiletool.moc"
