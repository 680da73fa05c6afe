// SPDX-License-Identifier: GPL-3.0-or-later
// grinwright-pack bundle, unpack and sheet, through the executable.
#include "animation.h"
#include "archivemaking.h"
#include "picturelookup.h"
#include "sharefixture.h"
#include "toolrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<RawZipMember>)

// Files below a folder by their paths there, with their bytes.
using Files = QMap<QString, QByteArray>;

namespace {

QByteArray in(const char *codePage, const QString &text)
{
    QStringEncoder encoder(codePage);
    return encoder.encode(text);
}

QString dumpOf(const QString &pack)
{
    const ToolRun run = runTool({ u"dump"_s, pack });
    return run.exitCode == 0 ? QString::fromUtf8(run.out) : u"<dump failed>"_s;
}

QImage imageAt(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Every file below folder by its path there, links as where they point.
Files filesBelow(const QString &folder)
{
    Files files;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        files.insert(QDir(folder).relativeFilePath(path),
            info.isSymLink() ? "-> " + QFile::encodeName(info.symLinkTarget()) : readFile(path));
    }
    return files;
}

} // namespace

class TestShareCli : public QObject
{
    Q_OBJECT

private slots:
    void bundleHoldsThePackAndItsPicturesAlone_data();
    void bundleHoldsThePackAndItsPicturesAlone();
    void bundleHoldsThePicturesTheEditorShows();
    void bundleOfAPackNamedByItsEndingAloneHasAFolder_data();
    void bundleOfAPackNamedByItsEndingAloneHasAFolder();
    void zipIsTheSameInEveryTimeZone();
    void outputThatWouldLoseAFileIsRefused_data();
    void outputThatWouldLoseAFileIsRefused();
    void bundleRefusesAPackThatIsNotComplete();
    void bundleRefusesWhatItCannotReadOrWrite_data();
    void bundleRefusesWhatItCannotReadOrWrite();
    void bundleRefusesWhatUnpackWould_data();
    void bundleRefusesWhatUnpackWould();
    void unpackedBundleReadsAsTheOriginal_data();
    void unpackedBundleReadsAsTheOriginal();
    void unpackNeedsExactlyOnePack();
    void unpackReadsNamesOtherToolsWrite_data();
    void unpackReadsNamesOtherToolsWrite();
    void unpackNeverReplacesAndClearsWhatAKilledRunLeft();
    void sheetDrawsTheVisibleEntries();
    void sheetFollowsThePickersColumns();
    void largePackTakesSeveralImages();
    void severalImagesNeverReplaceAPicture();
    void htmlSheetIsSelfContainedAndEscaped();
    void sheetRefusesABadOutput();
    void animatedPicturesInTheSheet();
    void sheetShowsNoPictureItMayNot_data();
    void sheetShowsNoPictureItMayNot();
    void aDiskThatFillsLeavesNothing_data();
    void aDiskThatFillsLeavesNothing();
};

void TestShareCli::bundleHoldsThePackAndItsPicturesAlone_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::newRow("zip") << u"Faces.zip"_s;
    QTest::newRow("tar.gz") << u"Faces.tar.gz"_s;
}

void TestShareCli::bundleHoldsThePackAndItsPicturesAlone()
{
    QFETCH(QString, archiveName);
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QByteArray packBytes = readFile(pack.pack());
    const QString out = pack.path(archiveName);
    const ToolRun run = runTool({ u"bundle"_s, pack.pack(), u"-o"_s, out });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());

    const Files entries = readArchive(out);
    QCOMPARE(entries.keys(), pack.members());
    for (const QString &name : pack.members()) {
        if (!name.endsWith(u'/'))
            QCOMPARE(entries.value(name), readFile(pack.path(name)));
    }
    QCOMPARE(readFile(pack.pack()), packBytes);

    // The same pack gives the same bytes, later too.
    const QString again = pack.path(u"again-"_s + archiveName);
    QTest::qSleep(1100);
    QCOMPARE(runTool({ u"bundle"_s, pack.pack(), u"-o"_s, again }).exitCode, 0);
    QCOMPARE(readFile(again), readFile(out));
}

void TestShareCli::bundleOfAPackNamedByItsEndingAloneHasAFolder_data()
{
    QTest::addColumn<QString>("packName");
    QTest::newRow("the ending alone") << u".asl"_s;
    QTest::newRow("one dot before it") << u"..asl"_s;
    QTest::newRow("dots alone, as \"..\" then the ending") << u"...asl"_s;
}

// Of several files named alike but for letter case, the archive holds the one the editor
// shows: the exact name where there is one, else the first by its characters.
void TestShareCli::bundleHoldsThePicturesTheEditorShows()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Faces/"_s);
    const QList<std::pair<QString, QColor>> pictures = { { u"img/wInk.png"_s, Qt::red },
        { u"img/WINK.png"_s, Qt::green }, { u"img/Wink.png"_s, Qt::blue },
        { u"img/SAD.png"_s, Qt::black }, { u"img/Sad.png"_s, Qt::yellow } };
    for (const auto &[name, colour] : pictures)
        QVERIFY(writeFile(folder + name, solidPng(colour)));
    const QStringList paths = { u"img\\wink.png"_s, u"img\\Sad.png"_s };
    QVERIFY(writeFile(folder + u"Faces.asl"_s,
        "Smiley = \"img\\wink.png\", 0, \";)\", \";)\"\r\n"
        "Smiley = \"img\\Sad.png\", 0, \":(\", \":(\"\r\n"));

    QStringList expected = { u"Faces/"_s, u"Faces/Faces.asl"_s };
    for (const QString &path : paths) {
        const PictureLookup shown = lookUpPicture(folder, path);
        QVERIFY2(shown.found, qPrintable(path));
        expected.append(u"Faces/"_s + QDir(folder).relativeFilePath(shown.fileName));
    }
    expected.sort();
    QCOMPARE(expected,
        QStringList({ u"Faces/"_s, u"Faces/Faces.asl"_s, u"Faces/img/Sad.png"_s,
            u"Faces/img/WINK.png"_s }));

    const QString out = dir.filePath(u"Faces.zip"_s);
    const ToolRun run = runTool({ u"bundle"_s, folder + u"Faces.asl"_s, u"-o"_s, out });
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QMap<QString, QByteArray> entries = readArchive(out);
    QCOMPARE(entries.keys(), expected);
    QCOMPARE(entries.value(u"Faces/img/WINK.png"_s), solidPng(Qt::green));
}

void TestShareCli::bundleOfAPackNamedByItsEndingAloneHasAFolder()
{
    QFETCH(QString, packName);
    QTemporaryDir dir;
    const QString packFile = dir.filePath(u"in/"_s + packName);
    QVERIFY(writeFile(packFile, "Name = \"P\"\r\n"));
    const QString out = dir.filePath(u"p.zip"_s);
    QCOMPARE(runTool({ u"bundle"_s, packFile, u"-o"_s, out }).exitCode, 0);
    QCOMPARE(readArchive(out).keys(), QStringList({ u"pack/"_s, u"pack/"_s + packName }));
    // And it unpacks where it was asked to, as any bundle does.
    const ToolRun run = runTool({ u"unpack"_s, out, u"-o"_s, dir.filePath(u"into"_s) });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(dir.filePath(u"into/pack/"_s + packName)), readFile(packFile));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ u"in"_s, u"into"_s, u"p.zip"_s }));
}

void TestShareCli::zipIsTheSameInEveryTimeZone()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    QByteArray first;
    // POSIX zone rules need no zone data: ten hours east, five west, and UTC.
    for (const char *zone : { "UTC0", "XYZ-10", "ABC5" }) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TZ"_s, QString::fromLatin1(zone));
        const QString out = pack.path(QString::fromLatin1(zone) + u".zip"_s);
        const ToolRun run
            = runTool({ u"bundle"_s, pack.pack(), u"-o"_s, out }, {}, 120000, environment);
        QCOMPARE(run.exitCode, 0);
        if (first.isEmpty())
            first = readFile(out);
        else
            QVERIFY2(readFile(out) == first, zone);
    }
    // The first member, the top folder, carries the pack file's time as UTC in its DOS fields.
    const QDateTime time = QFileInfo(pack.pack()).lastModified().toUTC();
    const quint32 dos = quint32(time.date().year() - 1980) << 25
        | quint32(time.date().month()) << 21 | quint32(time.date().day()) << 16
        | quint32(time.time().hour()) << 11 | quint32(time.time().minute()) << 5
        | quint32(time.time().second()) >> 1;
    QVERIFY(first.startsWith("PK\x03\x04"));
    QCOMPARE(qFromLittleEndian<quint32>(first.constData() + 10), dos);
}

void TestShareCli::outputThatWouldLoseAFileIsRefused_data()
{
    // %P the pack, %F its folder; the fixture adds victim.txt, links to it and to a folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString link = u"is a link"_s;
    QTest::newRow("bundle onto a link to a file")
        << QStringList { u"bundle"_s, u"%P"_s, u"-o"_s, u"%F/victim.zip"_s } << link;
    QTest::newRow("bundle onto a link to nothing")
        << QStringList { u"bundle"_s, u"%P"_s, u"-o"_s, u"%F/nowhere.zip"_s } << link;
    QTest::newRow("sheet onto a link to a file")
        << QStringList { u"sheet"_s, u"%P"_s, u"-o"_s, u"%F/victim.png"_s } << link;
    QTest::newRow("sheet page onto a link to a file")
        << QStringList { u"sheet"_s, u"%P"_s, u"-o"_s, u"%F/victim.html"_s } << link;
    QTest::newRow("bundle onto the pack")
        << QStringList { u"bundle"_s, u"%P"_s, u"-o"_s, u"%P"_s } << u"is the pack itself"_s;
    QTest::newRow("bundle onto the pack, spelt otherwise") << QStringList { u"bundle"_s, u"%P"_s,
        u"-o"_s, u"%F/img/../Faces.asl"_s } << u"is the pack itself"_s;
    QTest::newRow("bundle onto a hard link to the pack") << QStringList { u"bundle"_s, u"%P"_s,
        u"-o"_s, u"%F/hard.zip"_s } << u"is the pack itself"_s;
    QTest::newRow("bundle onto one of its pictures") << QStringList { u"bundle"_s, u"%P"_s, u"-o"_s,
        u"%F/img/sad.png"_s } << u"which the archive would hold"_s;
    QTest::newRow("bundle onto a picture through a linked folder") << QStringList { u"bundle"_s,
        u"%P"_s, u"-o"_s, u"%F/linked/sub/wink.png"_s } << u"which the archive would hold"_s;
    QTest::newRow("bundle as a tar.gz onto a picture") << QStringList { u"bundle"_s, u"%P"_s,
        u"-o"_s, u"%F/img/smile.tar.gz"_s } << u"which the archive would hold"_s;
    QTest::newRow("sheet onto one of its pictures") << QStringList { u"sheet"_s, u"%P"_s, u"-o"_s,
        u"%F/img/smile.png"_s } << u"is the picture img\\smile.png of the pack"_s;
    QTest::newRow("sheet onto a hidden entry's picture, spelt otherwise")
        << QStringList { u"sheet"_s, u"%P"_s, u"-o"_s, u"%F/linked/sub/../sub/wink.png"_s }
        << u"is the picture img\\sub\\wink.png of the pack"_s;
    QTest::newRow("sheet onto the pack") << QStringList { u"sheet"_s, u"%P"_s, u"-o"_s,
        u"%F/pack.html"_s } << u"is the pack itself"_s;
}

void TestShareCli::outputThatWouldLoseAFileIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QVERIFY(writeFile(pack.file(u"victim.txt"_s), "mine"));
    QVERIFY(writeFile(pack.file(u"img/smile.tar.gz"_s), solidPng(Qt::red)));
    QVERIFY(writeFile(pack.pack(),
        readFile(pack.pack()) + "Smiley = \"img\\smile.tar.gz\", 0, \":t\", \":t\"\r\n"));
    for (const char *name : { "victim.zip", "victim.png", "victim.html" })
        QVERIFY(QFile::link(pack.file(u"victim.txt"_s), pack.file(QString::fromLatin1(name))));
    QVERIFY(QFile::link(pack.file(u"gone.txt"_s), pack.file(u"nowhere.zip"_s)));
    QVERIFY(QFile::link(pack.file(u"img"_s), pack.file(u"linked"_s)));
    QCOMPARE(::link(QFile::encodeName(pack.pack()).constData(),
                 QFile::encodeName(pack.file(u"hard.zip"_s)).constData()),
        0);
    QCOMPARE(::link(QFile::encodeName(pack.pack()).constData(),
                 QFile::encodeName(pack.file(u"pack.html"_s)).constData()),
        0);
    arguments.replaceInStrings(u"%P"_s, pack.pack()).replaceInStrings(u"%F"_s, pack.folder());
    const QMap<QString, QByteArray> before = folderState(pack.root.path());

    const ToolRun run = runTool(arguments, {}, 60000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(
        run.err.contains(reason.toUtf8()) && run.err.contains("(error 75)"), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(folderState(pack.root.path()), before);
}

void TestShareCli::bundleRefusesAPackThatIsNotComplete()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    QVERIFY(writeFile(pack.path(u"outside.png"_s), solidPng(Qt::gray)));
    QCOMPARE(::mkfifo(QFile::encodeName(pack.file(u"img/fifo.png"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(pack.path(u"outside.png"_s), pack.file(u"img/out.png"_s)));
    // A folder beside the pack's whose name starts with the pack folder's is outside it too.
    QVERIFY(writeFile(pack.path(u"Faces-old/old.png"_s), solidPng(Qt::gray)));
    QVERIFY(QFile::link(pack.path(u"Faces-old/old.png"_s), pack.file(u"img/old.png"_s)));
    QVERIFY(QFile::link(pack.path(u"Faces-old"_s), pack.file(u"img/oldfolder"_s)));
    QVERIFY(writeFile(pack.pack(),
        readFile(pack.pack()) + "Smiley = \"img\\gone.png\", 0, \":a\", \":a\"\r\n" + "Smiley = \""
            + pack.path(u"outside.png"_s).toUtf8() + "\", 0, \":b\", \":b\"\r\n"
            + "Smiley = \"..\\outside.png\", 0, \":c\", \":c\"\r\n"
            + "Smiley = \"img\\fifo.png\", 0, \":d\", \":d\"\r\n"
            + "Smiley* = \"img\\out.png\", 0, \":e\", \":e\"\r\n"
            + "Smiley = \"img\\old.png\", 0, \":f\", \":f\"\r\n"
            + "Smiley = \"img\\oldfolder\\old.png\", 0, \":g\", \":g\"\r\n"));
    const QString out = pack.path(u"Faces.zip"_s);
    const ToolRun run = runTool({ u"bundle"_s, pack.pack(), u"-o"_s, out }, {}, 30000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    const QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    const QString at = pack.pack() + u':';
    QCOMPARE(lines.mid(0, 7),
        QStringList({ at + u"11: picture not found: img\\gone.png"_s,
            at + u"12: picture outside the pack's folder: "_s + pack.path(u"outside.png"_s),
            at + u"13: picture outside the pack's folder: ..\\outside.png"_s,
            at + u"14: picture is not a regular file: img\\fifo.png"_s,
            at + u"15: picture outside the pack's folder: img\\out.png"_s,
            at + u"16: picture outside the pack's folder: img\\old.png"_s,
            at + u"17: picture outside the pack's folder: img\\oldfolder\\old.png"_s }));
    QCOMPARE(lines.size(), 8);
    QVERIFY(!QFileInfo::exists(out));

    // check reports by the same rule; a pack on one's own disk may name pictures anywhere.
    const ToolRun check = runTool({ u"check"_s, pack.pack() }, {}, 30000);
    QCOMPARE(check.exitCode, 1);
    QCOMPARE(QString::fromUtf8(check.out).split(u'\n', Qt::SkipEmptyParts).filter(u": picture "_s),
        QStringList({ lines[0], lines[3] }));
}

void TestShareCli::bundleRefusesWhatItCannotReadOrWrite_data()
{
    QTest::addColumn<QString>("packName"); // relative to the fixture's root; %P its pack
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a pack that is missing") << u"Faces/none.asl"_s << u"o.zip"_s << u"(error 53)"_s;
    QTest::newRow("a pack that is a FIFO") << u"fifo.asl"_s << u"o.zip"_s << u"regular file"_s;
    QTest::newRow("OUT a folder") << u"%P"_s << u"Faces"_s << u"is a folder"_s;
    QTest::newRow("OUT a FIFO") << u"%P"_s << u"fifo.asl"_s << u"not a regular file"_s;
    QTest::newRow("OUT a link to a device") << u"%P"_s << u"null.zip"_s << u"is a link"_s;
    QTest::newRow("OUT in a missing folder") << u"%P"_s << u"none/o.zip"_s << u"folder not found"_s;
}

void TestShareCli::bundleRefusesWhatItCannotReadOrWrite()
{
    QFETCH(QString, packName);
    QFETCH(QString, outName);
    QFETCH(QString, reason);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QCOMPARE(::mkfifo(QFile::encodeName(pack.path(u"fifo.asl"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(u"/dev/null"_s, pack.path(u"null.zip"_s)));
    const QString packPath = packName == u"%P" ? pack.pack() : pack.path(packName);

    const ToolRun run = runTool({ u"bundle"_s, packPath, u"-o"_s, pack.path(outName) }, {}, 30000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(QFileInfo(pack.path(u"fifo.asl"_s)).isSymLink()
        || !QFileInfo(pack.path(u"fifo.asl"_s)).isFile());
    QVERIFY(QFileInfo(pack.path(u"null.zip"_s)).isSymLink());
    QVERIFY(!QFileInfo::exists(pack.path(u"o.zip"_s)));
}

void TestShareCli::bundleRefusesWhatUnpackWould_data()
{
    QTest::addColumn<QStringList>("pictures"); // below the pack's folder, each named by an entry
    QTest::addColumn<qint64>("size"); // of each, made sparse
    QTest::addColumn<QStringList>("problems"); // after "PACK"; %L is the first new entry's line

    const qint64 mib = 1 << 20;
    QTest::newRow("a picture of 17 MiB")
        << QStringList { u"img/big.png"_s } << 17 * mib
        << QStringList {
               u":%L: entry \"Faces/img/big.png\" is larger than 16777216 bytes, which unpack refuses"_s
           };
    QStringList many;
    for (int i = 0; i < 33; ++i)
        many.append(u"big/%1.png"_s.arg(i));
    QTest::newRow("33 pictures of 16 MiB")
        << many << 16 * mib
        << QStringList { u": larger than 536870912 bytes unpacked, which unpack refuses"_s };
    QTest::newRow("a picture 33 folders deep, its top folder among them")
        << QStringList { u"d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/x.png"_s }
        << qint64(4)
        << QStringList { u":%L: entry \"Faces/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/d/"
                         "d/d/d/d/d/x.png\" is more than 32 folders deep, which unpack refuses"_s };
    QTest::newRow("a picture in a folder named like a staging folder")
        << QStringList { u".grinwright-export-abcdef/a.png"_s } << qint64(4)
        << QStringList { u":%L: entry \"Faces/.grinwright-export-abcdef/a.png\" is named like the "
                         "editor's own staging folders (.grinwright-...), which unpack refuses"_s };
    QStringList spread;
    for (int i = 0; i < 20000; ++i)
        spread.append(u"f%1/a.png"_s.arg(i));
    QTest::newRow("more files and folders than unpack takes")
        << spread << qint64(0)
        << QStringList { u": more than 40000 entries (files and folders), which unpack refuses"_s };
}

// One line for each, nothing written, and the pictures as they were.
void TestShareCli::bundleRefusesWhatUnpackWould()
{
    QFETCH(QStringList, pictures);
    QFETCH(qint64, size);
    QFETCH(QStringList, problems);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QByteArray lines = readFile(pack.pack());
    const int firstLine = int(lines.count('\n')) + 1;
    for (const QString &picture : std::as_const(pictures)) {
        QVERIFY(QDir().mkpath(QFileInfo(pack.file(picture)).path()));
        QFile file(pack.file(picture));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
        lines += "Smiley = \"" + QString(picture).replace(u'/', u'\\').toUtf8()
            + "\", 0, \":" + QByteArray::number(lines.size()) + "\", \":a\"\r\n";
    }
    QVERIFY(writeFile(pack.pack(), lines));
    const QString out = pack.path(u"Faces.zip"_s);

    const ToolRun run = runTool({ u"bundle"_s, pack.pack(), u"-o"_s, out }, {}, 60000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QStringList expected;
    for (const QString &problem : std::as_const(problems))
        expected.append(
            pack.pack() + QString(problem).replace(u"%L"_s, QString::number(firstLine)));
    expected.append(
        u"grinwright-pack: %1: not bundled, %2 problem(s)"_s.arg(pack.pack()).arg(problems.size()));
    QCOMPARE(QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts), expected);
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(QFileInfo(pack.file(pictures.first())).size(), size);
    QCOMPARE(readFile(pack.pack()), lines);
}

void TestShareCli::unpackedBundleReadsAsTheOriginal_data()
{
    bundleHoldsThePackAndItsPicturesAlone_data();
}

void TestShareCli::unpackedBundleReadsAsTheOriginal()
{
    QFETCH(QString, archiveName);
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(archiveName);
    QCOMPARE(runTool({ u"bundle"_s, pack.pack(), u"-o"_s, archive }).exitCode, 0);

    const QString into = pack.path(u"installed"_s); // made by unpack
    const ToolRun run = runTool({ u"unpack"_s, archive, u"-o"_s, into });
    QCOMPARE(run.exitCode, 0);
    const QString unpacked = into + u"/Faces/Faces.asl"_s;
    QCOMPARE(QString::fromUtf8(run.out), unpacked + u'\n');
    QCOMPARE(readFile(unpacked), readFile(pack.pack()));
    QCOMPARE(dumpOf(unpacked), dumpOf(pack.pack()));
    QCOMPARE(QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"Faces"_s });
    for (const QString &name : pack.members()) {
        if (!name.endsWith(u'/'))
            QCOMPARE(readFile(into + u'/' + name), readFile(pack.path(name)));
    }
    // What the editor finds in an unpacked pack: every picture, nothing missing.
    const ToolRun check = runTool({ u"check"_s, unpacked });
    QVERIFY2(!check.out.contains("picture not found"), check.out.constData());
}

void TestShareCli::unpackNeedsExactlyOnePack()
{
    QTemporaryDir dir;
    const QString several = dir.filePath(u"several.zip"_s);
    QVERIFY(makeArchive(several, true,
        { file("a.asl", "Name = \"A\"\r\n"), file("b.asl", "Name = \"B\"\r\n"),
            file("img/x.png", "x") }));
    ToolRun run = runTool({ u"unpack"_s, several, u"-o"_s, dir.filePath(u"one"_s) });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("several packs (a.asl, b.asl)") && run.err.contains("--pack NAME"),
        run.err.constData());
    QVERIFY(!QFileInfo::exists(dir.filePath(u"one"_s)));

    run = runTool(
        { u"unpack"_s, several, u"-o"_s, dir.filePath(u"one"_s), u"--pack"_s, u"b.asl"_s });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, dir.filePath(u"one/b.asl\n"_s).toUtf8());
    QCOMPARE(readFile(dir.filePath(u"one/img/x.png"_s)), QByteArray("x"));

    run = runTool(
        { u"unpack"_s, several, u"-o"_s, dir.filePath(u"two"_s), u"--pack"_s, u"c.asl"_s });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("holds no pack \"c.asl\""), run.err.constData());

    const QString none = dir.filePath(u"none.tar.gz"_s);
    QVERIFY(makeArchive(none, false, { file("t/emoticons.xml", "<x/>"), file("t/a.png", "a") }));
    run = runTool({ u"unpack"_s, none, u"-o"_s, dir.filePath(u"three"_s) });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("holds no pack"), run.err.constData());
    QVERIFY(!QFileInfo::exists(dir.filePath(u"three"_s)));
}

void TestShareCli::unpackReadsNamesOtherToolsWrite_data()
{
    QTest::addColumn<QList<RawZipMember>>("members");
    QTest::addColumn<QStringList>("files"); // as unpacked, the pack first, as members are ordered
    const QByteArray russian = in("windows-1251",
        u"Name = \"Смайлы\"\r\nSmiley = \"img\\а.png\", 0, \":a\", \":a\"\r\n"
        "Smiley = \"img\\Б.png\", 0, \":b\", \":b\"\r\n"_s);
    const QStringList russianFiles { u"Смайлы/Смайлы.asl"_s, u"Смайлы/img/а.png"_s,
        u"Смайлы/img/б.png"_s };
    for (const char *codePage : { "IBM866", "windows-1251" }) {
        QList<RawZipMember> members;
        for (const QString &name : russianFiles)
            members.append(
                { in(codePage, name), name.endsWith(u".asl"_s) ? russian : name.toUtf8(), false });
        QTest::newRow(codePage) << members << russianFiles;
    }
    const QByteArray western = "\xef\xbb\xbfName = \"P\"\r\nSmiley = \"caf\xc3\xa9.png\", 0, "
                               "\":c\", \":c\"\r\n";
    QTest::newRow("IBM437") << QList<RawZipMember> { { "p.asl", western, false },
        { in("IBM437", u"café.png"_s), "café", false } }
                            << QStringList { u"p.asl"_s, u"café.png"_s };
    QTest::newRow("UTF-8 without the flag") << QList<RawZipMember> { { "p.asl", western, false },
        { "caf\xc3\xa9.png", "café", false },
        { "\xd0\xb0.png", "а", false } } << QStringList { u"p.asl"_s, u"café.png"_s, u"а.png"_s };
    QTest::newRow("UTF-8 with the flag, OEM names beside it") << QList<RawZipMember> {
        { in("IBM866", u"п/п.asl"_s), russian, false }, { "\xd0\xbf/img/\xd0\xb0.png", "а", true },
        { in("IBM866", u"п/img/б.png"_s), "б", false }
    } << QStringList { u"п/п.asl"_s, u"п/img/а.png"_s, u"п/img/б.png"_s };
    QTest::newRow("names the pack refers to none of: the first code page")
        << QList<RawZipMember> { { "p.asl", "Name = \"P\"\r\n", false },
               { in("IBM866", u"а.png"_s), "а", false }, { in("IBM866", u"б.png"_s), "б", false } }
        << QStringList { u"p.asl"_s, u"а.png"_s, u"б.png"_s };
}

void TestShareCli::unpackReadsNamesOtherToolsWrite()
{
    QFETCH(QList<RawZipMember>, members);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"windows.zip"_s);
    QVERIFY(writeFile(archive, rawZip(members)));
    const QString into = dir.filePath(u"into"_s);
    const ToolRun run = runTool({ u"unpack"_s, archive, u"-o"_s, into });
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), into + u'/' + files.first() + u'\n');
    QStringList unpacked = folderState(into).keys();
    unpacked.removeIf([&](const QString &name) { return QFileInfo(into + u'/' + name).isDir(); });
    QStringList sorted = files;
    sorted.sort();
    QCOMPARE(unpacked, sorted);
    for (qsizetype i = 0; i < files.size(); ++i)
        QCOMPARE(readFile(into + u'/' + files[i]), members[i].data);
    // Every picture the pack names is found where it was unpacked.
    const ToolRun check = runTool({ u"check"_s, into + u'/' + files.first() });
    QVERIFY2(!check.out.contains("picture not found"), check.out.constData());
}

void TestShareCli::unpackNeverReplacesAndClearsWhatAKilledRunLeft()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"Faces.zip"_s);
    QCOMPARE(runTool({ u"bundle"_s, pack.pack(), u"-o"_s, archive }).exitCode, 0);
    const QString into = pack.path(u"into"_s);
    QVERIFY(writeFile(into + u"/Faces/Faces.asl"_s, "mine"));
    // A staging folder of a run that was killed: its lock held by nobody.
    const QString left = into + u"/.grinwright-unpack-abcdef"_s;
    QVERIFY(writeFile(left + u"/lock"_s, ""));
    QVERIFY(writeFile(left + u"/files/Faces/Faces.asl"_s, "half"));

    const ToolRun run = runTool({ u"unpack"_s, archive, u"-o"_s, into });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("already exists"), run.err.constData());
    QCOMPARE(readFile(into + u"/Faces/Faces.asl"_s), QByteArray("mine"));
    QCOMPARE(QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"Faces"_s });
}

void TestShareCli::sheetDrawsTheVisibleEntries()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString out = pack.path(u"sheet.png"_s);
    ToolRun run = runTool({ u"sheet"_s, pack.pack(), u"-o"_s, out });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QImage image = imageAt(out);
    QVERIFY(!image.isNull());
    // At the pack's SelectionSize, as it is: smile twice, sad once, the hidden wink not.
    QCOMPARE(pixelsOf(image, Qt::red), 2 * 24 * 24);
    QCOMPARE(pixelsOf(image, Qt::blue), 24 * 24);
    QCOMPARE(pixelsOf(image, Qt::green), 0);

    run = runTool({ u"sheet"_s, pack.pack(), u"-o"_s, out, u"--hidden"_s });
    QCOMPARE(run.exitCode, 0);
    image = imageAt(out);
    QCOMPARE(pixelsOf(image, Qt::green), 24 * 24);
    QCOMPARE(pixelsOf(image, Qt::red), 2 * 24 * 24);
}

void TestShareCli::sheetFollowsThePickersColumns()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"a.png"_s), solidPng(Qt::red, QSize(40, 40))));
    QByteArray entries = "SelectionSize = 20,20\r\n";
    for (int i = 0; i < 8; ++i)
        entries += "Smiley = \"a.png\", 0, \":" + QByteArray::number(i)
            + "\", \":" + QByteArray::number(i) + "\"\r\n";
    QVERIFY(writeFile(dir.filePath(u"two.asl"_s), "WindowSize = 2, 4\r\n" + entries));
    QVERIFY(writeFile(dir.filePath(u"eight.asl"_s), entries));
    for (const QString &name : { u"two"_s, u"eight"_s })
        QCOMPARE(runTool({ u"sheet"_s, dir.filePath(name + u".asl"_s), u"-o"_s,
                             dir.filePath(name + u".png"_s) })
                     .exitCode,
            0);
    const QImage two = imageAt(dir.filePath(u"two.png"_s));
    const QImage eight = imageAt(dir.filePath(u"eight.png"_s));
    // Scaled into the cell: 20 by 20 of each 40 by 40 picture.
    QCOMPARE(pixelsOf(two, Qt::red), 8 * 20 * 20);
    QCOMPARE(pixelsOf(eight, Qt::red), 8 * 20 * 20);
    // Four rows of two against one row of eight.
    QVERIFY2(two.height() > eight.height() && two.width() < eight.width(),
        qPrintable(u"%1x%2 against %3x%4"_s.arg(two.width())
                       .arg(two.height())
                       .arg(eight.width())
                       .arg(eight.height())));
}

void TestShareCli::largePackTakesSeveralImages()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"a.png"_s), solidPng(Qt::red, QSize(4, 4))));
    QByteArray bytes = "SelectionSize = 4,4\r\n";
    for (int i = 0; i < 1025; ++i)
        bytes += "Smiley = \"a.png\", 0, \":" + QByteArray::number(i)
            + "\", \":" + QByteArray::number(i) + "\"\r\n";
    QVERIFY(writeFile(dir.filePath(u"big.asl"_s), bytes));
    const ToolRun run
        = runTool({ u"sheet"_s, dir.filePath(u"big.asl"_s), u"-o"_s, dir.filePath(u"big.png"_s) });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(u"big.png"_s)));
    QCOMPARE(pixelsOf(imageAt(dir.filePath(u"big-1.png"_s)), Qt::red), 1024 * 16);
    QCOMPARE(pixelsOf(imageAt(dir.filePath(u"big-2.png"_s)), Qt::red), 16);
    QVERIFY(!QFileInfo::exists(dir.filePath(u"big-3.png"_s)));
    // Nothing of the staging stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ u"a.png"_s, u"big-1.png"_s, u"big-2.png"_s, u"big.asl"_s }));
}

void TestShareCli::severalImagesNeverReplaceAPicture()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"a.png"_s), solidPng(Qt::red, QSize(4, 4))));
    QVERIFY(writeFile(dir.filePath(u"big-2.png"_s), solidPng(Qt::blue, QSize(4, 4))));
    QByteArray bytes = "SelectionSize = 4,4\r\nSmiley = \"big-2.png\", 0, \":b\", \":b\"\r\n";
    for (int i = 0; i < 1024; ++i)
        bytes += "Smiley = \"a.png\", 0, \":" + QByteArray::number(i)
            + "\", \":" + QByteArray::number(i) + "\"\r\n";
    QVERIFY(writeFile(dir.filePath(u"big.asl"_s), bytes));
    const QMap<QString, QByteArray> before = folderState(dir.path());
    // The second image of OUT.png would be big-2.png, a picture of the pack.
    const ToolRun run
        = runTool({ u"sheet"_s, dir.filePath(u"big.asl"_s), u"-o"_s, dir.filePath(u"big.png"_s) });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("big-2.png: is the picture big-2.png of the pack (error 75)"),
        run.err.constData());
    QCOMPARE(folderState(dir.path()), before);
}

void TestShareCli::htmlSheetIsSelfContainedAndEscaped()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    QVERIFY(writeFile(pack.pack(),
        readFile(pack.pack())
            + "Smiley = \"img\\smile.png\", 0, \"<b>x</b> &amp; \x01\", \"\\\"'<i>\"\r\n"));
    const QString out = pack.path(u"sheet.html"_s);
    const ToolRun run = runTool({ u"sheet"_s, pack.pack(), u"-o"_s, out, u"--hidden"_s });
    QCOMPARE(run.exitCode, 0);
    const QString page = QString::fromUtf8(readFile(out));
    QVERIFY(page.startsWith(u"<!DOCTYPE html>\n<html lang=\"en\">"_s));
    QVERIFY(page.contains(u"<meta charset=\"utf-8\">"_s));
    QVERIFY(page.contains(u"<title>Faces &lt;&amp;&gt;</title>"_s));
    QVERIFY(page.contains(u"<h1>Faces &lt;&amp;&gt; — Ann — 2.0 — 6 smileys</h1>"_s));
    QVERIFY(page.contains(u"<code>&lt;b&gt;x&lt;/b&gt;</code> <code>&amp;amp;</code> "
                          "<code>\uFFFD</code>"_s));
    QVERIFY(!page.contains(u"<b>"_s) && !page.contains(u"<i>"_s) && !page.contains(QChar(1)));
    // Every picture is in the page itself, the very bytes of its file.
    QVERIFY(!page.contains(u"src=\"img"_s));
    const QString smile = u"data:image/png;base64,"_s
        + QString::fromLatin1(readFile(pack.file(u"img/smile.png"_s)).toBase64());
    QCOMPARE(page.count(smile), 3);
    QCOMPARE(page.count(u"<tr class=\"hidden\">"_s), 1);
    QCOMPARE(page.count(u"<tr"_s), 7); // the heading and six entries
}

void TestShareCli::animatedPicturesInTheSheet()
{
    // A first frame of its own colour, then frames of blue: what the picture sheet shows is
    // the first frame, what the page holds is the whole animation.
    const auto animation = [](QRgb first) {
        Animation made;
        made.canvas = QSize(16, 16);
        for (const QRgb colour : { first, qRgb(0, 0, 255), qRgb(0, 0, 250) }) {
            QImage frame(made.canvas, QImage::Format_ARGB32);
            frame.fill(colour);
            made.frames.append({ frame, 100 });
        }
        return made;
    };
    QTemporaryDir dir;
    QString error;
    const std::optional<QByteArray> apng
        = writeAnimation(animation(qRgb(255, 0, 0)), "png"_L1, {}, error);
    const std::optional<QByteArray> webp
        = writeAnimation(animation(qRgb(0, 255, 0)), "webp"_L1, {}, error);
    QVERIFY2(apng && webp, qPrintable(error));
    QVERIFY(writeFile(dir.filePath(u"a.png"_s), *apng));
    QVERIFY(writeFile(dir.filePath(u"w.webp"_s), *webp));
    const QString pack = dir.filePath(u"moving.asl"_s);
    QVERIFY(writeFile(pack,
        "Name = \"Moving\"\r\nSmiley = \"a.png\", 0, \":a:\", \":a:\"\r\n"
        "Smiley = \"w.webp\", 0, \":w:\", \":w:\"\r\n"));

    const QString page = dir.filePath(u"sheet.html"_s);
    QCOMPARE(runTool({ u"sheet"_s, pack, u"-o"_s, page }).exitCode, 0);
    const QString html = QString::fromUtf8(readFile(page));
    // Types browsers animate, with the pictures' own bytes.
    QVERIFY(html.contains(u"data:image/png;base64,"_s + QString::fromLatin1(apng->toBase64())));
    QVERIFY(html.contains(u"data:image/webp;base64,"_s + QString::fromLatin1(webp->toBase64())));

    const QString picture = dir.filePath(u"sheet.png"_s);
    QCOMPARE(runTool({ u"sheet"_s, pack, u"-o"_s, picture }).exitCode, 0);
    const QImage sheet = imageAt(picture);
    QVERIFY(!sheet.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x)
            colours.insert(sheet.pixel(x, y));
    }
    QVERIFY(colours.contains(qRgb(255, 0, 0)));
    QVERIFY(colours.contains(qRgb(0, 255, 0)));
    QVERIFY(!colours.contains(qRgb(0, 0, 255)));
}

void TestShareCli::sheetRefusesABadOutput()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString fifo = pack.path(u"fifo.png"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(pack.path(u"folder.png"_s)));
    for (const QString &out : { fifo, pack.path(u"folder.png"_s), pack.path(u"sheet.gif"_s),
             pack.path(u"none/sheet.png"_s) }) {
        const ToolRun run = runTool({ u"sheet"_s, pack.pack(), u"-o"_s, out }, {}, 30000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.count('\n'), 1);
    }
    QVERIFY(!QFileInfo(fifo).isFile() && QFileInfo(fifo).exists());
}

void TestShareCli::sheetShowsNoPictureItMayNot_data()
{
    // Files below the temporary folder; the pack is in its "pack" folder. "-> TARGET" makes a
    // link.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("pictures"); // of the entries, one each; %D the folder
    QTest::addColumn<QString>("ending");
    // On standard error, the pack's name for %P; "*" for the decoder's words.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("shown"); // pictures drawn (of 24 by 24 magenta) or embedded

    const QColor magenta(255, 0, 255);
    const QByteArray huge = onePalettePng(QSize(5600, 5600), magenta);
    const QStringList hugeLine { u"%P:1: picture too large to show (5600 x 5600 pixels, at most "
                                 "1024 x 1024): huge.png"_s };
    for (const QString &ending : { u"png"_s, u"html"_s }) {
        QTest::addRow("a picture past the cap, named by 48 entries (%s)", qPrintable(ending))
            << Files { { u"pack/huge.png"_s, huge } } << QStringList(48, u"huge.png"_s) << ending
            << hugeLine << 0;
        QTest::addRow("pictures outside the pack's folder (%s)", qPrintable(ending))
            << Files { { u"outside.png"_s, solidPng(magenta) },
                   { u"pack/in.png"_s, solidPng(magenta) },
                   { u"pack/link.png"_s, "-> ../outside.png" } }
            << QStringList { u"..\\outside.png"_s, u"%D/outside.png"_s, u"link.png"_s, u"in.png"_s }
            << ending
            << QStringList { u"%P:1: picture outside the pack's folder: ..\\outside.png"_s,
                   u"%P:2: picture outside the pack's folder: %D/outside.png"_s,
                   u"%P:3: picture outside the pack's folder: link.png"_s }
            << 1;
        QTest::addRow("not a picture, and one missing (%s)", qPrintable(ending))
            << Files { { u"pack/note.png"_s, "not a picture" } }
            << QStringList { u"note.png"_s, u"gone.png"_s } << ending
            << QStringList { u"%P:1: not a PNG, GIF, JPEG or BMP picture: note.png"_s,
                   u"%P:2: picture not found: gone.png"_s }
            << 0;
    }
    // The decoders' own lines ("libpng error", "qt.gui.imageio.jpeg") never show.
    QTest::newRow("pictures cut short")
        << Files { { u"pack/cut.png"_s, solidPng(magenta).first(60) },
               { u"pack/cut.jpg"_s, solidPicture(magenta, "JPEG").first(200) } }
        << QStringList { u"cut.png"_s, u"cut.jpg"_s, u"cut.png"_s } << u"png"_s
        << QStringList { u"%P:1: picture does not read (*): cut.png"_s,
               u"%P:2: picture does not read (*): cut.jpg"_s }
        << 0;
    // Of pictures at the cap each, so many are decoded in all, the rest left out.
    Files many;
    QStringList pictures;
    const QByteArray atCap = onePalettePng(QSize(1024, 1024), magenta);
    for (int i = 0; i < 260; ++i) {
        pictures.append(u"p%1.png"_s.arg(i));
        many.insert(u"pack/"_s + pictures.last(), atCap);
    }
    QStringList pastBudget;
    for (int i = 256; i < 260; ++i)
        pastBudget.append(u"%P:%1: picture not drawn, the sheet's pictures came to 256 megapixels: "
                          "p%2.png"_s.arg(i + 1)
                              .arg(i));
    QTest::newRow("more pixels than a sheet decodes")
        << many << pictures << u"png"_s << pastBudget << 256;
}

void TestShareCli::sheetShowsNoPictureItMayNot()
{
    QFETCH(Files, files);
    QFETCH(QStringList, pictures);
    QFETCH(QString, ending);
    QFETCH(QStringList, lines);
    QFETCH(int, shown);
    QTemporaryDir dir;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = dir.filePath(file.key());
        if (file->startsWith("-> "))
            QVERIFY(QFile::link(QString::fromUtf8(file->sliced(3)), path));
        else
            QVERIFY(writeFile(path, *file));
    }
    QByteArray text;
    for (const QString &picture : std::as_const(pictures))
        text += "Smiley = \"" + QString(picture).replace(u"%D"_s, dir.path()).toUtf8()
            + "\", 0, \":a\", \":a\"\r\n";
    const QString pack = dir.filePath(u"pack/p.asl"_s);
    QVERIFY(writeFile(pack, text + "SelectionSize = 24,24\r\n"));
    const Files before = filesBelow(dir.path());

    const QString out = dir.filePath(u"sheet."_s + ending);
    const ToolRun run = runTool({ u"sheet"_s, pack, u"-o"_s, out });
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList said = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(said.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line
            = QString(lines.at(i)).replace(u"%P"_s, pack).replace(u"%D"_s, dir.path());
        QStringList parts = line.split(u'*');
        for (QString &part : parts)
            part = QRegularExpression::escape(part);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(parts.join(u".*")));
        QVERIFY2(pattern.match(said.at(i)).hasMatch(), qPrintable(said.at(i)));
    }
    if (ending == u"png") {
        QCOMPARE(pixelsOf(imageAt(out), QColor(255, 0, 255)), shown * 24 * 24);
    } else {
        QCOMPARE(QString::fromUtf8(readFile(out)).count(u"src=\"data:"_s), shown);
    }
    Files after = filesBelow(dir.path());
    after.remove(QFileInfo(out).fileName());
    QCOMPARE(after, before);
}

void TestShareCli::aDiskThatFillsLeavesNothing_data()
{
    QTest::addColumn<QStringList>("arguments"); // %P the pack, %A its archive, %O the output folder
    QTest::addColumn<int>("blocks"); // of 512 bytes: writes past them fail
    QTest::newRow("bundle") << QStringList { u"bundle"_s, u"%P"_s, u"-o"_s, u"%O/p.zip"_s } << 128;
    QTest::newRow("unpack") << QStringList { u"unpack"_s, u"%A"_s, u"-o"_s, u"%O/p"_s } << 128;
    QTest::newRow("sheet") << QStringList { u"sheet"_s, u"%P"_s, u"-o"_s, u"%O/p.png"_s } << 2;
}

void TestShareCli::aDiskThatFillsLeavesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, blocks);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QByteArray noise(200000, Qt::Uninitialized);
    QRandomGenerator(22).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QVERIFY(writeFile(pack.file(u"img/big.png"_s), noise));
    QVERIFY(writeFile(
        pack.pack(), readFile(pack.pack()) + "Smiley = \"img\\big.png\", 0, \":B\", \":B\"\r\n"));
    const QString archive = pack.path(u"p.zip"_s);
    QCOMPARE(runTool({ u"bundle"_s, pack.pack(), u"-o"_s, archive }).exitCode, 0);
    const QString out = pack.path(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    arguments.replaceInStrings(u"%P"_s, pack.pack())
        .replaceInStrings(u"%A"_s, archive)
        .replaceInStrings(u"%O"_s, out);

    // A file size limit fails writes past it as a full disk does.
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(u"/bin/sh"_s,
        QStringList { u"-c"_s, u"trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\""_s.arg(blocks),
            QStringLiteral(GRINWRIGHT_PACK_EXE) }
            + arguments);
    QVERIFY(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(err.count('\n'), 1);
    QCOMPARE(
        QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestShareCli)
#include "tst_sharecli.moc"
