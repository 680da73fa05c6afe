// SPDX-License-Identifier: GPL-3.0-or-later
// check --target through the tool, as a script calls it before uploading.
#include "picturebytes.h"
#include "testhelpers.h"
#include "toolrun.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PictureBytes;

namespace {

// A pack whose third entry breaks Mastodon's byte cap and whose fifth is named as one of
// Mattermost's own emoji, and one whose picture is missing; a comment and a blank line put the
// entries' lines apart from their numbers.
bool writePack(const QTemporaryDir &dir)
{
    return writeFile(dir.filePath(u"faces.asl"_s),
               "Name = \"Faces\"\r\n; the faces\r\n\r\n"
               "Smiley = \"a.png\", 0, \":face1:\", \":face1:\"\r\n"
               "Smiley = \"a.png\", 0, \":face2:\", \":face2:\"\r\n"
               "Smiley = \"img\\big.png\", 0, \":big:\", \":big:\"\r\n"
               "Smiley = \"gone.png\", 0, \":gone:\", \":gone:\"\r\n"
               "Smiley* = \"a.png\", 0, \":smile: :)\", \":smile:\"\r\n")
        && writeFile(dir.filePath(u"a.png"_s), png(64, 64))
        && writeFile(dir.filePath(u"img/big.png"_s), png(64, 64, 312004));
}

} // namespace

class TestTargetCli : public QObject
{
    Q_OBJECT

private slots:
    void linesPerLimitAfterTheCheck();
    void cleanForTheTargetsAsked();
    void unknownTargets_data();
    void unknownTargets();
};

void TestTargetCli::linesPerLimitAfterTheCheck()
{
    QTemporaryDir dir;
    QVERIFY(writePack(dir));
    const QString pack = dir.filePath(u"faces.asl"_s);
    const ToolRun run
        = runTool({ u"check"_s, pack, u"--target"_s, u"mastodon, mattermost,mastodon"_s });
    QVERIFY(run.finished);
    // The check's own lines first, then the targets', each target once, in the order named;
    // "a", the file's name, is one of Mattermost's own too.
    const QByteArray p = pack.toUtf8();
    QCOMPARE(run.out,
        p + ":7: picture not found: gone.png\n" + p
            + ":6: Smile \u2116 3: 312,004 bytes, mastodon takes 262,143 at most\n" + p
            + ":8: Smile \u2116 5: smile is a name mattermost keeps for its own emoji; exported as "
              "a_2\n");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 1);
}

void TestTargetCli::cleanForTheTargetsAsked()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"ok.asl"_s), "Smiley = \"a.png\", 0, \":a:\", \":a:\"\r\n"));
    QVERIFY(writeFile(dir.filePath(u"a.png"_s), png(100, 100)));
    const ToolRun ok
        = runTool({ u"check"_s, dir.filePath(u"ok.asl"_s), u"--target"_s, u"telegram,discord"_s });
    QCOMPARE(ok.out, QByteArray());
    QCOMPARE(ok.exitCode, 0);
    const ToolRun refused
        = runTool({ u"check"_s, dir.filePath(u"ok.asl"_s), u"--target"_s, u"whatsapp"_s });
    QCOMPARE(refused.out,
        dir.filePath(u"ok.asl"_s).toUtf8()
            + ":1: Smile \u2116 1: a png picture, whatsapp takes webp only\n");
    QCOMPARE(refused.exitCode, 1);
}

void TestTargetCli::unknownTargets_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("error");

    const QByteArray known = "the targets are mastodon, misskey, pleroma, mattermost, slack, "
                             "matrix, discord, telegram, signal, whatsapp";
    QTest::newRow("a name no target has")
        << QStringList { u"check"_s, u"PACK"_s, u"--target"_s, u"mastodon,icq"_s }
        << "grinwright-pack: unknown target \"icq\"; " + known + " (see --help)\n";
    QTest::newRow("letter case counts")
        << QStringList { u"check"_s, u"PACK"_s, u"--target"_s, u"Mastodon"_s }
        << "grinwright-pack: unknown target \"Mastodon\"; " + known + " (see --help)\n";
    QTest::newRow("an empty name") << QStringList { u"check"_s, u"PACK"_s, u"--target"_s,
        u"slack,"_s } << "grinwright-pack: unknown target \"\"; " + known + " (see --help)\n";
    QTest::newRow("a command that takes none") << QStringList { u"dump"_s, u"PACK"_s, u"--target"_s,
        u"slack"_s } << QByteArray("grinwright-pack: --target is for check only (see --help)\n");
}

void TestTargetCli::unknownTargets()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, error);
    QTemporaryDir dir;
    QVERIFY(writePack(dir));
    arguments.replace(1, dir.filePath(u"faces.asl"_s));
    const ToolRun run = runTool(arguments);
    // Nothing is checked: the pack's own lines do not come either.
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, error);
    QCOMPARE(run.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestTargetCli)
#include "tst_targetcli.moc"
