// SPDX-License-Identifier: GPL-3.0-or-later
#include "testhelpers.h"
#include "toolrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

using Result = ToolRun;

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

const QByteArray Pack = "Name = \"Demo\"\r\nAuthor = \"Me\"\r\nDate = \"05.03.24\"\r\n"
                        "Version = \"1.0\"\r\nSelectionSize = 25,25\r\nButtonSmiley = \":)\"\r\n"
                        "\r\n\r\nSmiley = \"img\\smile.png\", 3, \":-) :)\", \":)\"\r\n";

} // namespace

class TestFormatCli : public QObject
{
    Q_OBJECT

private slots:
    void exportThenImport();
    void fitMakesPicturesFit_data();
    void fitMakesPicturesFit();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
};

void TestFormatCli::exportThenImport()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"pack/demo.asl"_s), Pack));
    QVERIFY(writeFile(dir.filePath(u"pack/img/smile.png"_s), readFile(QStringLiteral(SMILE_PNG))));

    const Result exported = runTool({ u"export"_s, dir.filePath(u"pack/demo.asl"_s), u"--format"_s,
        u"pidgin"_s, u"-o"_s, dir.filePath(u"Demo"_s), u"--archive"_s });
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out, QByteArray());
    // Pidgin keeps the header but not Value or SelectionSize: one line for each.
    const QList<QByteArray> warnings = exported.err.trimmed().split('\n');
    QCOMPARE(warnings.size(), 2);
    for (const QByteArray &line : warnings)
        QVERIFY2(line.startsWith("grinwright-pack: warning: pidgin: "), line.constData());
    QVERIFY(QFileInfo(dir.filePath(u"Demo/theme"_s)).isFile());
    QCOMPARE(readFile(dir.filePath(u"Demo/smile.png"_s)), readFile(QStringLiteral(SMILE_PNG)));

    QVERIFY(QDir().mkpath(dir.filePath(u"new"_s)));
    const Result imported = runTool(
        { u"import"_s, dir.filePath(u"Demo.tar.gz"_s), u"-o"_s, dir.filePath(u"new/back.asl"_s) });
    QCOMPARE(imported.err, QByteArray());
    QCOMPARE(imported.exitCode, 0);
    // The writer's exact form, the pasted code first, the size of the largest picture.
    QCOMPARE(readFile(dir.filePath(u"new/back.asl"_s)),
        QByteArray("Name = \"Demo\"\r\nAuthor = \"Me\"\r\nDate = \"05.03.24\"\r\n"
                   "Version = \"1.0\"\r\nSelectionSize = 19,19\r\nButtonSmiley = \":)\"\r\n"
                   "\r\n\r\nSmiley = \"Demo\\smile.png\", 0, \":) :-)\", \":)\"\r\n"));
    QCOMPARE(readFile(dir.filePath(u"new/Demo/smile.png"_s)), readFile(QStringLiteral(SMILE_PNG)));
}

void TestFormatCli::fitMakesPicturesFit_data()
{
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QSize>("written"); // invalid: none
    QTest::newRow("without --fit: left out")
        << false
        << QByteArray("slack: Smile № 1 (broad.png) left out: larger than the 128x128 pixels the "
                      "server takes")
        << QSize();
    QTest::newRow("with --fit: scaled to Slack's 128 pixels")
        << true << QByteArray("slack: Smile № 1: fitted to 128x96, ") << QSize(128, 96);
}

void TestFormatCli::fitMakesPicturesFit()
{
    QFETCH(bool, fit);
    QFETCH(QByteArray, line);
    QFETCH(QSize, written);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"pack/broad.asl"_s),
        "Smiley = \"broad.png\", 0, \":broad:\", \":broad:\"\r\n"));
    QVERIFY(writeFile(dir.filePath(u"pack/broad.png"_s), readFile(QStringLiteral(BROAD_PNG))));
    QStringList arguments { u"export"_s, dir.filePath(u"pack/broad.asl"_s), u"--format"_s,
        u"slack"_s, u"-o"_s, dir.filePath(u"out"_s) };
    if (fit)
        arguments.append(u"--fit"_s);
    const Result exported = runTool(arguments);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY2(exported.err.contains("grinwright-pack: warning: " + line), exported.err.constData());
    const QByteArray picture = readFile(dir.filePath(u"out/broad.png"_s));
    if (!written.isValid()) {
        QVERIFY(!QFileInfo::exists(dir.filePath(u"out/broad.png"_s)));
    } else {
        // The PNG header's own width and height.
        QVERIFY(picture.startsWith("\x89PNG"));
        QCOMPARE(QSize(qFromBigEndian<qint32>(picture.constData() + 16),
                     qFromBigEndian<qint32>(picture.constData() + 20)),
            written);
    }
    QCOMPARE(readFile(dir.filePath(u"pack/broad.png"_s)), readFile(QStringLiteral(BROAD_PNG)));
}

void TestFormatCli::failuresWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the temporary folder
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("export without a format")
        << QStringList { u"export"_s, u"@/pack/demo.asl"_s, u"-o"_s, u"@/out"_s }
        << QByteArray("export needs --format NAME (kde, pidgin, adium, psi, instantbird, "
                      "mastodon, misskey, pleroma, mattermost, slack, matrix)");
    QTest::newRow("export to an unknown format") << QStringList { u"export"_s, u"@/pack/demo.asl"_s,
        u"--format"_s, u"msn"_s, u"-o"_s, u"@/out"_s }
                                                 << QByteArray("unknown format \"msn\"");
    QTest::newRow("export without -o") << QStringList { u"export"_s, u"@/pack/demo.asl"_s,
        u"--format"_s, u"kde"_s } << QByteArray("export needs -o DIR");
    QTest::newRow("export of a missing pack") << QStringList { u"export"_s, u"@/pack/none.asl"_s,
        u"--format"_s, u"kde"_s, u"-o"_s, u"@/out"_s }
                                              << QByteArray("No such file or directory (error 53)");
    QTest::newRow("export into a missing folder") << QStringList { u"export"_s,
        u"@/pack/demo.asl"_s, u"--format"_s, u"kde"_s, u"-o"_s, u"@/no/out"_s }
                                                  << QByteArray("folder not found (error 76)");
    QTest::newRow("import with an archive flag") << QStringList { u"import"_s, u"@/pack"_s,
        u"--archive"_s, u"-o"_s, u"@/x.asl"_s } << QByteArray("import takes no --archive");
    QTest::newRow("import with an unknown format")
        << QStringList { u"import"_s, u"@/pack"_s, u"--format"_s, u"msn"_s, u"-o"_s, u"@/x.asl"_s }
        << QByteArray("unknown format \"msn\"");
    QTest::newRow("import of a folder as a format whose index it lacks")
        << QStringList { u"import"_s, u"@/pack"_s, u"--format"_s, u"kde"_s, u"-o"_s, u"@/x.asl"_s }
        << QByteArray("no emoticons.xml");
    QTest::newRow("import of a folder that holds no theme nor pictures")
        << QStringList { u"import"_s, u"@/bare"_s, u"-o"_s, u"@/x.asl"_s }
        << QByteArray("no theme found");
    QTest::newRow("unlisted for a server without such a set") << QStringList { u"export"_s,
        u"@/pack/demo.asl"_s, u"--format"_s, u"matrix"_s, u"--unlisted"_s, u"-o"_s,
        u"@/out"_s } << QByteArray("--unlisted is for mastodon only");
    QTest::newRow("a base address that is no web address") << QStringList { u"export"_s,
        u"@/pack/demo.asl"_s, u"--format"_s, u"slack"_s, u"--base-url"_s, u"ftp://x/"_s, u"-o"_s,
        u"@/out"_s } << QByteArray("base-url is not an http or https address (error 380)");
    QTest::newRow("a licence past Misskey's column") << QStringList { u"export"_s,
        u"@/pack/demo.asl"_s, u"--format"_s, u"misskey"_s, u"--license"_s, QString(1025, u'x'),
        u"-o"_s, u"@/out"_s } << QByteArray("license longer than 1024 characters");
    QTest::newRow("export's details given to import")
        << QStringList { u"import"_s, u"@/pack"_s, u"--license"_s, u"CC0"_s, u"-o"_s, u"@/x.asl"_s }
        << QByteArray("none of export's details");
    QTest::newRow("import of a broken archive")
        << QStringList { u"import"_s, u"@/pack/broken.zip"_s, u"-o"_s, u"@/x.asl"_s }
        << QByteArray("broken.zip: ");
    QTest::newRow("import of a theme without entries") << QStringList { u"import"_s, u"@/empty"_s,
        u"-o"_s, u"@/x.asl"_s } << QByteArray("no entry with a picture and a code to import");
    QTest::newRow("fit for a chat program's theme") << QStringList {
        u"export"_s, u"@/pack/demo.asl"_s, u"--format"_s, u"kde"_s, u"--fit"_s, u"-o"_s, u"@/out"_s
    } << QByteArray("--fit is for the servers' formats only");
    QTest::newRow("fit given to import") << QStringList { u"import"_s, u"@/pack"_s, u"--fit"_s,
        u"-o"_s, u"@/x.asl"_s } << QByteArray("none of export's details");
    QTest::newRow("archive flag on another command")
        << QStringList { u"dump"_s, u"@/pack/demo.asl"_s, u"--archive"_s }
        << QByteArray("--format, --archive and export's details are for export and import only");
}

void TestFormatCli::failuresWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"pack/demo.asl"_s), Pack));
    QVERIFY(writeFile(dir.filePath(u"pack/img/smile.png"_s), readFile(QStringLiteral(SMILE_PNG))));
    QVERIFY(writeFile(dir.filePath(u"pack/broken.zip"_s), "PK\x03\x04 not really a zip"));
    QVERIFY(writeFile(dir.filePath(u"empty/theme.js"_s), R"({"smileys": []})"));
    QVERIFY(writeFile(dir.filePath(u"bare/notes.txt"_s), "no pictures here"));
    const QStringList before = filesBelow(dir.path());

    for (QString &argument : arguments)
        argument.replace(u'@', dir.path());
    const Result result = runTool(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.startsWith("grinwright-pack: ") && result.err.count('\n') == 1,
        result.err.constData());
    QVERIFY2(result.err.contains(message), result.err.constData());
    QCOMPARE(filesBelow(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestFormatCli)
#include "tst_formatcli.moc"
