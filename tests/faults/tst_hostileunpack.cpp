// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile archives given to grinwright-pack unpack, each through the executable under a time
// limit: every one is refused in one line, and nothing lands in the target or beside it.
#include "archivemaking.h"
#include "testhelpers.h"
#include "toolrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<Member>)
Q_DECLARE_METATYPE(QList<RawZipMember>)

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
    void namesThatWouldReadAsOneAreRefused_data();
    void namesThatWouldReadAsOneAreRefused();
    void archiveThatIsNoArchive_data();
    void archiveThatIsNoArchive();
    void plantedStagingFolderIsLeftAlone_data();
    void plantedStagingFolderIsLeftAlone();
    void manyUnpacksIntoOneFolder_data();
    void manyUnpacksIntoOneFolder();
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
    QTest::newRow("a \"..\" entry with backslashes, zip")
        << true << QList<Member> { Pack, Picture, file("p\\..\\x.png", "x") } << u"\"..\""_s;
    QTest::newRow("a \"..\" entry with backslashes, tar")
        << false << QList<Member> { Pack, Picture, file("p\\..\\x.png", "x") } << u"\"..\""_s;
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

void TestHostileUnpack::namesThatWouldReadAsOneAreRefused_data()
{
    QTest::addColumn<QList<RawZipMember>>("members");
    QTest::addColumn<QString>("reason");
    const RawZipMember pack { "p/p.asl",
        "Name = \"P\"\r\nSmiley = \"a.png\", 0, \":a\", \":a\"\r\n", false };
    // "а" is 0xA0 in IBM866, 0xD0 0xB0 in UTF-8.
    QTest::newRow("an OEM name and the same in UTF-8") << QList<RawZipMember> {
        pack, { "p/\xa0.png", "oem", false }, { "p/\xd0\xb0.png", "utf-8", true }
    } << u"entries \"p/\\xa0.png\" and \"p/\\xd0\\xb0.png\" both read as \"p/а.png\""_s;
    QTest::newRow("an OEM folder and a file of its name") << QList<RawZipMember> { pack,
        { "p/\xd0\xb0", "file", true }, { "p/\xa0/", {}, false }, { "p/\xa0/x.png", "x", false } }
                                                          << u"both read as \"p/а\""_s;
}

void TestHostileUnpack::namesThatWouldReadAsOneAreRefused()
{
    QFETCH(QList<RawZipMember>, members);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"p.zip"_s);
    QVERIFY(writeFile(archive, rawZip(members)));
    const QString target = dir.filePath(u"packs"_s);
    QVERIFY(writeFile(target + u"/keep.txt"_s, "mine"));

    const ToolRun run = runTool({ u"unpack"_s, archive, u"-o"_s, target }, {}, 60000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"keep.txt"_s });
    QCOMPARE(readFile(target + u"/keep.txt"_s), QByteArray("mine"));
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

void TestHostileUnpack::plantedStagingFolderIsLeftAlone_data()
{
    // A folder named like a staging folder of ours, as another program could have unpacked it
    // into the folder: a lock nobody holds and a journal whose moves, followed, would remove
    // %A (a folder) and put the planted text in place of %B (a file). %O is the folder outside,
    // %T the folder the command works in.
    // unpack, import, export or sheet into %T; "..., refused" when it fails after finding the
    // folder (a folder where it writes a file; a theme without entries)
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("id"); // what the journal says it moved
    QTest::addColumn<bool>("folderIsLink"); // the staging folder is a link to one in %O
    QTest::addColumn<QString>("why"); // in the warning line

    const QString id = u"1:1"_s;
    QTest::newRow("unpack: full paths outside")
        << u"unpack"_s << u"%O/victim"_s << u"%O/victim.txt"_s << id << false << u"not a path"_s;
    QTest::newRow("unpack: \"..\" out of the folder")
        << u"unpack"_s << u"../outside/victim"_s << u"../outside/victim.txt"_s << id << false
        << u"not a path inside"_s;
    QTest::newRow("unpack: through a link in the folder")
        << u"unpack"_s << u"out/victim"_s << u"out/victim.txt"_s << id << false
        << u"not a path inside"_s;
    QTest::newRow("unpack: the user's own files, with a made-up identity")
        << u"unpack"_s << u"mine"_s << u"mine.asl"_s << id << false << u"not what it moved"_s;
    QTest::newRow("unpack: a journal of the old form")
        << u"unpack"_s << u"mine"_s << u"mine.asl"_s << QString() << false
        << u"does not say what it moved"_s;
    QTest::newRow("unpack: the staging folder is a link")
        << u"unpack"_s << u"mine"_s << u"mine.asl"_s << id << true
        << u"not a staging folder of ours"_s;
    QTest::newRow("import: full paths outside")
        << u"import"_s << u"%O/victim"_s << u"%O/victim.txt"_s << id << false << u"not a path"_s;
    QTest::newRow("import: the user's own files")
        << u"import"_s << u"mine"_s << u"mine.asl"_s << id << false << u"not what it moved"_s;
    QTest::newRow("import: then refused") << u"import, refused"_s << u"%O/victim"_s
                                          << u"%O/victim.txt"_s << id << false << u"not a path"_s;
    QTest::newRow("export: full paths outside")
        << u"export"_s << u"%O/victim"_s << u"%O/victim.txt"_s << id << false << u"not a path"_s;
    QTest::newRow("export: a staging folder that is a link")
        << u"export"_s << u"mine"_s << u"mine.asl"_s << id << true
        << u"not a staging folder of ours"_s;
    QTest::newRow("export: then refused") << u"export, refused"_s << u"%O/victim"_s
                                          << u"%O/victim.txt"_s << id << false << u"not a path"_s;
    QTest::newRow("sheet: full paths outside")
        << u"sheet"_s << u"%O/victim"_s << u"%O/victim.txt"_s << id << false << u"not a path"_s;
    QTest::newRow("sheet: the user's own files")
        << u"sheet"_s << u"mine"_s << u"mine.asl"_s << id << false << u"not what it moved"_s;
    QTest::newRow("sheet: a staging folder that is a link")
        << u"sheet"_s << u"mine"_s << u"mine.asl"_s << id << true
        << u"not a staging folder of ours"_s;
    QTest::newRow("sheet: then refused") << u"sheet, refused"_s << u"%O/victim"_s
                                         << u"%O/victim.txt"_s << id << false << u"not a path"_s;
}

void TestHostileUnpack::plantedStagingFolderIsLeftAlone()
{
    QFETCH(QString, command);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, id);
    QFETCH(bool, folderIsLink);
    QFETCH(QString, why);
    const bool refused = command.endsWith(u", refused"_s);
    command = command.section(u',', 0, 0);

    QTemporaryDir dir;
    const QString outside = dir.filePath(u"outside"_s);
    const QString target = dir.filePath(u"packs"_s);
    const auto expand = [&](QString path) {
        return path.replace(u"%O"_s, outside).replace(u"%T"_s, target);
    };
    QVERIFY(writeFile(outside + u"/victim/keep.txt"_s, "keep me"));
    QVERIFY(writeFile(outside + u"/victim.txt"_s, "victim bytes"));
    QVERIFY(writeFile(target + u"/mine/keep.txt"_s, "mine too"));
    QVERIFY(writeFile(target + u"/mine.asl"_s, "Name = \"Mine\"\r\n"));
    QVERIFY(QFile::link(outside, target + u"/out"_s));

    const QString planted = target + u"/.grinwright-export-AAAAAA"_s;
    const QString real = folderIsLink ? outside + u"/planted"_s : planted;
    const auto move = [&](const QString &name, const QString &to, const QString &kept) {
        return u"{\"name\": \"%1\", \"target\": \"%2\", \"kept\": \"%3\"%4}"_s.arg(
            name, expand(to), kept, id.isEmpty() ? QString() : u", \"id\": \"%1\""_s.arg(id));
    };
    // The last move's file still staged: a run killed before its last move, to be undone.
    const QString journal = u"[%1, %2, %3]"_s.arg(move(u"gone-a"_s, a, {}),
        move(u"gone-b"_s, b, u"kept-1"_s), move(u"files/x"_s, u"x"_s, {}));
    QVERIFY(writeFile(real + u"/lock"_s, {}));
    QVERIFY(writeFile(real + u"/journal"_s, journal.toUtf8()));
    QVERIFY(writeFile(real + u"/kept-1"_s, "the planted text"));
    QVERIFY(writeFile(real + u"/files/x"_s, "x"));
    if (folderIsLink)
        QVERIFY(QFile::link(real, planted));
    // Every file that must survive, with its bytes: all outside, the user's own, the planted.
    const auto stateOfAll = [&] {
        QStringList state;
        for (const QString &root : { outside, target + u"/mine"_s, real }) {
            QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                state.append(path + u' ' + QString::fromLatin1(readFile(path).toHex()));
            }
        }
        state.sort();
        return state << QString::fromLatin1(readFile(target + u"/mine.asl"_s));
    };
    const QStringList before = stateOfAll();

    const QString source = dir.filePath(u"source"_s);
    QVERIFY(writeFile(source + u"/Faces.asl"_s,
        "Name = \"Faces\"\r\nSmiley = \"a.png\", 0, "
        "\":a\", \":a\"\r\n"));
    QVERIFY(writeFile(source + u"/a.png"_s,
        QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 29)));
    QStringList arguments;
    QStringList written; // what the command writes, below %T
    if (command == u"unpack") {
        const QString archive = dir.filePath(u"p.zip"_s);
        QVERIFY(makeArchive(archive, true, { Pack, Picture }));
        arguments = QStringList { u"unpack"_s, archive, u"-o"_s, target };
        written = QStringList { u"p/p.asl"_s, u"p/a.png"_s };
    } else if (command == u"sheet") {
        // One entry past an image's worth: the images go through a staging folder.
        QByteArray many = "Name = \"Many\"\r\n";
        for (int i = 0; i <= 1024; ++i)
            many += "Smiley = \"a.png\", 0, \":" + QByteArray::number(i) + "\", \":a\"\r\n";
        QVERIFY(writeFile(source + u"/Many.asl"_s, many));
        arguments
            = QStringList { u"sheet"_s, source + u"/Many.asl"_s, u"-o"_s, target + u"/Many.png"_s };
        written = QStringList { u"Many-2.png"_s, u"Many-1.png"_s };
    } else if (command == u"import") {
        QCOMPARE(runTool({ u"export"_s, source + u"/Faces.asl"_s, u"--format"_s, u"kde"_s, u"-o"_s,
                             dir.filePath(u"Faces"_s) })
                     .exitCode,
            0);
        arguments = QStringList { u"import"_s, dir.filePath(u"Faces"_s), u"-o"_s,
            target + u"/new.asl"_s };
        written = QStringList { u"new.asl"_s };
        if (refused)
            QVERIFY(writeFile(dir.filePath(u"Faces/emoticons.xml"_s),
                "<messaging-emoticon-map></messaging-emoticon-map>"));
    } else {
        arguments = QStringList { u"export"_s, source + u"/Faces.asl"_s, u"--format"_s, u"kde"_s,
            u"-o"_s, target + u"/Faces"_s };
        written = QStringList { u"Faces/emoticons.xml"_s, u"Faces/a.png"_s };
    }
    if (refused && command != u"import")
        QVERIFY(QDir().mkpath(target + u'/' + written.takeFirst()));

    const ToolRun run = runTool(arguments, {}, 60000);
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == (refused ? 2 : 0), run.err.constData());
    QVERIFY2(run.err.contains(
                 "grinwright-pack: warning: " + QFile::encodeName(planted) + ": left alone: "),
        run.err.constData());
    QVERIFY2(run.err.contains(why.toUtf8()), run.err.constData());
    // Nothing the journal names was touched, nor the planted folder itself; the command's own
    // files were written all the same, or none of them when it was refused.
    QCOMPARE(stateOfAll(), before);
    QVERIFY(QFileInfo(planted).isDir());
    for (const QString &name : std::as_const(written))
        QVERIFY2(QFileInfo(target + u'/' + name).isFile() != refused, qPrintable(name));
}

void TestHostileUnpack::manyUnpacksIntoOneFolder_data()
{
    QTest::addColumn<bool>("oneArchive"); // else one archive each, under a top folder of its own
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("one archive thirty times") << true << true;
    QTest::newRow("thirty archives") << false << true;
    QTest::newRow("thirty archives into a folder none has made") << false << false;
}

// Thirty at once: each is unpacked or refused saying why, and none loses its staging folder to
// another.
void TestHostileUnpack::manyUnpacksIntoOneFolder()
{
    QFETCH(bool, oneArchive);
    QFETCH(bool, folderExists);
    constexpr int Runs = 30;
    QTemporaryDir dir;
    const QString target = dir.filePath(u"packs"_s);
    if (folderExists)
        QVERIFY(QDir().mkpath(target));
    QList<QProcess *> runs;
    for (int i = 0; i < Runs; ++i) {
        const QString archive = dir.filePath(u"p%1.zip"_s.arg(i));
        const QByteArray top = oneArchive ? "p" : "p" + QByteArray::number(i);
        if (i == 0 || !oneArchive)
            QVERIFY(makeArchive(archive, true,
                { file(top + "/p.asl", Pack.data), file(top + "/a.png", Picture.data) }));
        auto *process = new QProcess(this);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProgram(QStringLiteral(GRINWRIGHT_PACK_EXE));
        process->setArguments(
            { u"unpack"_s, oneArchive ? dir.filePath(u"p0.zip"_s) : archive, u"-o"_s, target });
        runs.append(process);
    }
    for (QProcess *process : std::as_const(runs))
        process->start();
    int unpacked = 0;
    for (QProcess *process : std::as_const(runs)) {
        QVERIFY(process->waitForFinished(60000));
        const QByteArray err = process->readAllStandardError();
        QVERIFY2(!err.contains("No such file or directory"), err.constData());
        if (process->exitCode() == 0) {
            QCOMPARE(err, QByteArray());
            ++unpacked;
        } else {
            QCOMPARE(process->exitCode(), 2);
            QVERIFY2(
                oneArchive && (err.contains(": already exists") || err.contains(": File exists")),
                err.constData());
        }
        delete process;
    }
    QCOMPARE(unpacked, oneArchive ? 1 : Runs);
    const QStringList left = QDir(target).entryList(
        { u".grinwright-*"_s }, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList());
}

QTEST_GUILESS_MAIN(TestHostileUnpack)
#include "tst_hostileunpack.moc"
