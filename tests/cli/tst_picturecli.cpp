// SPDX-License-Identifier: GPL-3.0-or-later
// grinwright-pack add and unused, through the executable.
#include "testhelpers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result runTool(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(GRINWRIGHT_PACK_EXE), arguments);
    Result result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

const QByteArray header = "Name = \"P\"\r\nAuthor = \"A\"\r\n\r\n";
// The line after the entries stays after the new ones.
const QByteArray entries = "Smiley = \"img\\a.gif\", 0, \":a:\", \":a:\"\r\n; end\r\n";

// A pack beside a few pictures, one of them named by its entry.
struct PackFolder
{
    PackFolder()
    {
        for (const QString &picture : { u"img/a.gif"_s, u"img/B.GIF"_s, u"my pics/big grin.png"_s,
                 u"img/sub/c.d.jpg"_s, u"notes.txt"_s, u".hidden.gif"_s, u".cache/x.gif"_s })
            ok = ok && writeFile(path(picture), "GIF89a");
        ok = ok && writeFile(pack(), header + entries);
        ok = ok && writeFile(outside.filePath(u"far.gif"_s), "GIF89a");
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString pack() const { return path(u"p.asl"_s); }

    QTemporaryDir dir;
    QTemporaryDir outside;
    bool ok = true;
};

} // namespace

class TestPictureCli : public QObject
{
    Q_OBJECT

private slots:
    void addWritesOnlyNewLines();
    void addToOut();
    void addRefusesWithoutWriting_data();
    void addRefusesWithoutWriting();
    void addStopsAtTheCap();
    void unusedListsWhatNoEntryNames();
};

void TestPictureCli::addWritesOnlyNewLines()
{
    PackFolder f;
    QVERIFY(f.ok);
    const QString far = f.outside.filePath(u"far.gif"_s);
    // Relative to the working folder, the pack's folder here; a picture twice is added once.
    const Result r = runTool({ u"add"_s, u"p.asl"_s, u"img/B.GIF"_s, u"my pics/big grin.png"_s,
                                 u"img/a.gif"_s, far, u"img/./B.GIF"_s, u"img/sub/c.d.jpg"_s },
        f.dir.path());
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out,
        QByteArray("skipped img/a.gif: an entry names it already\n"
                   "skipped img/./B.GIF: an entry names it already\n"));
    QCOMPARE(readFile(f.pack()),
        header
            + "Smiley = \"img\\a.gif\", 0, \":a:\", \":a:\"\r\n"
              "Smiley = \"img\\B.GIF\", 0, \":B:\", \":B:\"\r\n"
              "Smiley = \"my pics\\big grin.png\", 0, \":big_grin:\", \":big_grin:\"\r\n"
              "Smiley = \""
            + far.toUtf8()
            + "\", 0, \":far:\", \":far:\"\r\n"
              "Smiley = \"img\\sub\\c.d.jpg\", 0, \":c.d:\", \":c.d:\"\r\n"
              "; end\r\n");
}

void TestPictureCli::addToOut()
{
    PackFolder f;
    QVERIFY(f.ok);
    const Result r = runTool(
        { u"add"_s, f.pack(), f.path(u"img/a.gif"_s), f.path(u"img/B.GIF"_s), u"-o"_s, u"-"_s },
        f.dir.path());
    QCOMPARE(r.exitCode, 0);
    // With the pack on standard output, what was skipped goes to standard error.
    QCOMPARE(r.out,
        header
            + "Smiley = \"img\\a.gif\", 0, \":a:\", \":a:\"\r\n"
              "Smiley = \"img\\B.GIF\", 0, \":B:\", \":B:\"\r\n; end\r\n");
    QVERIFY(r.err.startsWith("skipped "));
    QCOMPARE(readFile(f.pack()), header + entries);
}

void TestPictureCli::addRefusesWithoutWriting_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("no picture") << QStringList { u"add"_s, u"p.asl"_s }
                                << QByteArray("add takes PACK and one PICTURE or more");
    QTest::newRow("a missing picture") << QStringList { u"add"_s, u"p.asl"_s, u"img/B.GIF"_s,
        u"gone.gif"_s } << QByteArray("gone.gif: not found");
    QTest::newRow("a folder") << QStringList { u"add"_s, u"p.asl"_s, u"img"_s }
                              << QByteArray("img: not a regular file");
    QTest::newRow("a device") << QStringList { u"add"_s, u"p.asl"_s, u"/dev/zero"_s }
                              << QByteArray("/dev/zero: not a regular file");
    QTest::newRow("no pack") << QStringList { u"add"_s, u"none.asl"_s, u"img/B.GIF"_s }
                             << QByteArray("none.asl: No such file or directory (error 53)");
    QTest::newRow("not a pack") << QStringList { u"add"_s, u"notes.txt"_s, u"img/B.GIF"_s }
                                << QByteArray("not a pack");
    QTest::newRow("unused with two packs") << QStringList { u"unused"_s, u"p.asl"_s, u"p.asl"_s }
                                           << QByteArray("unused takes one PACK");
}

void TestPictureCli::addRefusesWithoutWriting()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, error);
    PackFolder f;
    QVERIFY(f.ok);
    const Result r = runTool(arguments, f.dir.path());
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(error), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(readFile(f.pack()), header + entries);
    QCOMPARE(readFile(f.path(u"notes.txt"_s)), QByteArray("GIF89a"));
}

void TestPictureCli::addStopsAtTheCap()
{
    PackFolder f;
    QVERIFY(f.ok);
    QByteArray full = header;
    for (int i = 0; i < 32766; ++i)
        full += "Smiley = \"\", 0, \":)\", \":)\"\r\n";
    QVERIFY(writeFile(f.pack(), full));
    const Result r
        = runTool({ u"add"_s, u"p.asl"_s, u"img/a.gif"_s, u"img/B.GIF"_s, u"img/sub/c.d.jpg"_s },
            f.dir.path());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err,
        QByteArray("grinwright-pack: img/B.GIF: not added, a pack holds at most 32767 entries\n"
                   "grinwright-pack: img/sub/c.d.jpg: not added, a pack holds at most 32767 "
                   "entries\n"));
    QCOMPARE(readFile(f.pack()), full + "Smiley = \"img\\a.gif\", 0, \":a:\", \":a:\"\r\n");
}

void TestPictureCli::unusedListsWhatNoEntryNames()
{
    PackFolder f;
    QVERIFY(f.ok);
    // Named in other letter case, and a picture beside the pack named by its full name.
    QVERIFY(writeFile(f.pack(),
        header + "Smiley = \"IMG\\A.GIF\", 0, \":a:\", \":a:\"\r\n" + "Smiley = \""
            + f.path(u"img/sub/c.d.jpg"_s).toUtf8() + "\", 0, \":c:\", \":c:\"\r\n"));
    // A link back up must not walk forever, nor a FIFO named as a picture be listed.
    QVERIFY(QFile::link(f.dir.path(), f.path(u"img/loop"_s)));
    QCOMPARE(mkfifo(QFile::encodeName(f.path(u"img/pipe.gif"_s)).constData(), 0600), 0);
    // Nor a link to a FIFO or a device, which a walk may list as files.
    QVERIFY(QFile::link(f.path(u"img/pipe.gif"_s), f.path(u"img/pipelink.gif"_s)));
    QVERIFY(QFile::link(u"/dev/null"_s, f.path(u"img/null.png"_s)));
    QVERIFY(QFile::link(u"/dev/zero"_s, f.path(u"zero.jpg"_s)));
    // A theme folder's pictures are the theme's, down to its subfolders.
    QVERIFY(writeFile(f.path(u"faces/icondef.xml"_s), "<icondef/>"));
    QVERIFY(writeFile(f.path(u"faces/a.gif"_s), "GIF89a"));
    QVERIFY(writeFile(f.path(u"faces/more/b.png"_s), "png"));
    QVERIFY(writeFile(f.path(u"faces.zip/icondef.xml.gif"_s), "GIF89a"));

    const Result r = runTool({ u"unused"_s, u"p.asl"_s }, f.dir.path());
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("faces.zip/icondef.xml.gif\nimg/B.GIF\nmy pics/big grin.png\n"));
}

QTEST_GUILESS_MAIN(TestPictureCli)
#include "tst_picturecli.moc"
