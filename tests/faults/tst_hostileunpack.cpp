// Hostile archives given to grinwright-pack unpack, each through the executable under a time
// limit: every one is refused in one line, and nothing lands in the target or beside it.
#include "archivemaking.h"
#include "testhelpers.h"
#include "toolrun.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<Member>)

namespace {

const Member Pack = file("p/p.asl", "Name = \"P\"\r\nSmiley = \"a.png\", 0, \":a\", \":a\"\r\n");
const Member Picture = file("p/a.png", "png");

// Whatever escapes would land beside the target folder, or in the temporary folder.
const char *const Escapes[] = { "grinwright-test-escaped.txt", "grinwright-test-absolute.txt",
    "grinwright-test-through.txt" };

// Entries for the caps: counted as they come out, so honest headers are not needed.
QList<Member> manyFiles(int count)
{
    QList<Member> members { Pack };
    for (int i = 0; i < count; ++i)
        members.append(file("p/" + QByteArray::number(i), {}));
    return members;
}

// Few members whose paths imply many folders: folders count as entries.
QList<Member> manyImpliedFolders(int count)
{
    QList<Member> members { Pack };
    for (int i = 0; i < count; ++i)
        members.append(file("p/" + QByteArray::number(i) + "/a/b/c", {}));
    return members;
}

QList<Member> manyFolders(int count)
{
    QList<Member> members { Pack };
    for (int i = 0; i < count; ++i)
        members.append(folder("p/" + QByteArray::number(i) + '/'));
    return members;
}

QByteArray deepName(int depth)
{
    QByteArray name = "p";
    for (int i = 1; i < depth; ++i)
        name += "/d";
    return name + "/x.png";
}

QList<Member> bigFiles(int count, qsizetype size)
{
    QList<Member> members { Pack };
    const QByteArray zeros(size, '\0');
    for (int i = 0; i < count; ++i)
        members.append(file("p/big" + QByteArray::number(i), zeros));
    return members;
}

} // namespace

class TestHostileUnpack : public QObject
{
    Q_OBJECT

private slots:
    void hostileArchiveIsRefused_data();
    void hostileArchiveIsRefused();
    void archiveThatIsNoArchive_data();
    void archiveThatIsNoArchive();
};

void TestHostileUnpack::hostileArchiveIsRefused_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<QString>("reason");

    const QByteArray escaped = "p/../../grinwright-test-escaped.txt";
    const QByteArray absolute = (QDir::tempPath() + u"/grinwright-test-absolute.txt"_s).toUtf8();

    QTest::newRow("a \"..\" entry")
        << true << QList<Member> { Pack, Picture, file(escaped, "x") } << u"\"..\""_s;
    QTest::newRow("an absolute path")
        << false << QList<Member> { Pack, Picture, file(absolute, "x") } << u"absolute path"_s;
    QTest::newRow("a link out, then a file through it")
        << false
        << QList<Member> { Pack, linkTo("p/out", QDir::tempPath().toUtf8()),
               file("p/out/grinwright-test-through.txt", "x") }
        << u"link"_s;
    QTest::newRow("a picture that is a link")
        << false << QList<Member> { Pack, linkTo("p/a.png", "/etc/passwd") } << u"link"_s;
    QTest::newRow("a hard link") << false
                                 << QList<Member> { Pack, hardLinkTo("p/a.png", "/etc/passwd") }
                                 << u"link"_s;
    QTest::newRow("a huge entry, packed small")
        << true << QList<Member> { Pack, file("p/a.png", QByteArray((16 << 20) + 1, '\0')) }
        << u"larger than 16777216 bytes"_s;
    QTest::newRow("more entries than the cap")
        << true << manyFiles(40000) << u"more than 40000 entries"_s;
    QTest::newRow("folders its files imply, past the entry cap")
        << false << manyImpliedFolders(10000) << u"more than 40000 entries"_s;
    QTest::newRow("folder entries past the entry cap")
        << true << manyFolders(40000) << u"more than 40000 entries"_s;
    QTest::newRow("a member 33 folders deep")
        << false << QList<Member> { Pack, file(deepName(33), "x") }
        << u"more than 32 folders deep"_s;
    QTest::newRow("a member 3,000 folders deep")
        << false << QList<Member> { Pack, file(deepName(3000), "x") }
        << u"longer than 1024 bytes"_s;
    QTest::newRow("a file named twice, tar")
        << false << QList<Member> { Pack, file("p/a.png", "one"), file("p/a.png", "two") }
        << u"\"p/a.png\" is named twice"_s;
    QTest::newRow("a file named twice, zip")
        << true << QList<Member> { Pack, file("p/a.png", "one"), file("p/a.png", "two") }
        << u"\"p/a.png\" is named twice"_s;
    QTest::newRow("a file named again with \"./\"")
        << false << QList<Member> { Pack, file("p/a.png", "one"), file("p/./a.png", "two") }
        << u"\"p/./a.png\" is named twice"_s;
    QTest::newRow("a file, then a folder of its name")
        << true << QList<Member> { Pack, file("p/a.png", "one"), file("p/a.png/b.png", "two") }
        << u"is a file and a folder"_s;
    QTest::newRow("a folder, then a file of its name")
        << false << QList<Member> { Pack, folder("p/img/"), file("p/img", "two") }
        << u"\"p/img\" is named twice"_s;
    QTest::newRow("an export staging folder with its lock and journal")
        << false
        << QList<Member> { Pack, Picture, folder(".grinwright-export-AAAAAA/"),
               file(".grinwright-export-AAAAAA/lock", {}),
               file(".grinwright-export-AAAAAA/journal", "[]") }
        << u".grinwright-export-AAAAAA/"_s;
    QTest::newRow("an unpack staging folder below the top folder")
        << true << QList<Member> { Pack, Picture, file("p/.grinwright-unpack-abc123/lock", {}) }
        << u"staging folders"_s;
    QTest::newRow("an import staging folder in other letter case")
        << true << QList<Member> { Pack, Picture, file(".Grinwright-Import-abc123/journal", "[]") }
        << u"staging folders"_s;
    QTest::newRow("a staging folder behind a backslash")
        << true
        << QList<Member> { Pack, Picture, file("p\\.grinwright-sheet-abc123\\journal", "[]") }
        << u"staging folders"_s;
    QTest::newRow("more bytes in total than the cap")
        << false << bigFiles(33, qsizetype(16) << 20) << u"larger than 536870912 bytes unpacked"_s;
}

void TestHostileUnpack::hostileArchiveIsRefused()
{
    QFETCH(bool, zip);
    QFETCH(QList<Member>, members);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString archive = dir.filePath(zip ? u"p.zip"_s : u"p.tar.gz"_s);
    QVERIFY(makeArchive(archive, zip, members));
    members.clear();
    const QString target = dir.filePath(u"packs"_s);
    QVERIFY(writeFile(target + u"/keep.txt"_s, "mine"));

    const ToolRun run = runTool({ u"unpack"_s, archive, u"-o"_s, target }, {}, 60000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"keep.txt"_s });
    for (const char *name : Escapes) {
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + u'/' + QLatin1StringView(name)));
        QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1StringView(name))));
    }
}

void TestHostileUnpack::archiveThatIsNoArchive_data()
{
    QTest::addColumn<QString>("name"); // made by the test in its folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << u"fifo.zip"_s << u"not a regular file"_s;
    QTest::newRow("a link to a device") << u"zero.zip"_s << u"not a regular file"_s;
    QTest::newRow("text") << u"text.zip"_s << u"not a readable archive"_s;
    QTest::newRow("cut short") << u"short.tar.gz"_s << u"archive"_s;
    QTest::newRow("missing") << u"none.zip"_s << u"file not found"_s;
    QTest::newRow("a folder") << u"folder.zip"_s << u"not a regular file"_s;
}

void TestHostileUnpack::archiveThatIsNoArchive()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"fifo.zip"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(u"/dev/zero"_s, dir.filePath(u"zero.zip"_s)));
    QVERIFY(writeFile(dir.filePath(u"text.zip"_s), "Name = \"not an archive\"\r\n"));
    QVERIFY(QDir().mkpath(dir.filePath(u"folder.zip"_s)));
    const QString whole = dir.filePath(u"whole.tar.gz"_s);
    QByteArray noise(200000, Qt::Uninitialized);
    QRandomGenerator(22).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QVERIFY(makeArchive(whole, false, { Pack, file("p/b.png", noise) }));
    const QByteArray bytes = readFile(whole);
    QVERIFY(writeFile(dir.filePath(u"short.tar.gz"_s), bytes.first(bytes.size() / 2)));

    const QString target = dir.filePath(u"packs"_s);
    const ToolRun run = runTool({ u"unpack"_s, dir.filePath(name), u"-o"_s, target }, {}, 30000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(!QFileInfo::exists(target));
}

QTEST_GUILESS_MAIN(TestHostileUnpack)
#include "tst_hostileunpack.moc"
