// SPDX-License-Identifier: GPL-3.0-or-later
#include "captions.h"
#include "langfile.h"
#include "mdlini.h"
#include "uitexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Fifo, ZeroLink and Huge stand for a Lang.ini that would block the start, feed it without end,
// or cost it a gigabyte.
enum class Fixture { None, Folder, File, Fifo, ZeroLink, Huge };

// The order is that of the caption table: langCaptions compares entry i with row i of
// captionTable(). Entries 0 to 10 belong to [Menu] and 11 to 20 to [Form], so a moved line breaks
// the rows that give captions by index.
const QStringList english = {
    u"File"_s,
    u"Open"_s,
    u"Save"_s,
    u"Save as"_s,
    u"New file"_s,
    u"Close"_s,
    u"Exit"_s,
    u"Smileys"_s,
    u"Add"_s,
    u"Delete"_s,
    u"About"_s,
    u"Path -"_s,
    u"Value -"_s,
    u"Smileys -"_s,
    u"Standard smiley -"_s,
    u"Version -"_s,
    u"Creation date"_s,
    u"Author -"_s,
    u"Name -"_s,
    u"Smiley selection size -"_s,
    u"Button smiley -"_s,
};

// The path is compiled in through a macro. A file that can't be opened ends the whole test
// program, so no row is built from missing example bytes.
QByteArray englishFile()
{
    QFile file(QStringLiteral(GRINWRIGHT_ENGLISH_LANG_INI));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the English language file");
    return file.readAll();
}

// 21 empty captions with the given ones filled in by table index.
QStringList captions(std::initializer_list<std::pair<int, QString>> set,
    QStringList base = QStringList(21, QString()))
{
    // base is the function's own copy, so english stays unchanged when a row passes it. Each index
    // must lie within base: { 6, QString() } over english blanks only the caption of Quit.
    for (const auto &[index, text] : set)
        base[index] = text;
    return base;
}

// Writes the mark FF FE, then each UTF-16 unit with its low byte first: Ф, U+0424, becomes 24 04.
// The units go in byte by byte because those of Latin letters hold a zero, which would end a C
// string.
QByteArray utf16LeWithMark(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Puts the wanted kind of object at path. None matches no branch and leaves the path free, which
// is how the rows without a file work.
void writeFixture(const QString &path, Fixture fixture, const QByteArray &bytes)
{
    if (fixture == Fixture::Folder)
        QVERIFY(QDir().mkpath(path));
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the
    // test instead of failing it.
    if (fixture == Fixture::Fifo)
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The device reports a size of 0 while reads from it never end, so a size limit checked
    // beforehand does not stop a reader here.
    if (fixture == Fixture::ZeroLink)
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    if (fixture == Fixture::Huge) {
        // A real language file followed by a sparse gigabyte: none of it may be read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Growing the file leaves the valid captions at its start. A reader that took only the
        // first part would find them, and the rows expecting no file or the default would fail.
        QVERIFY(file.resize(1024 * 1024 * 1024));
    }
    // The other kinds are finished by now. A File row with empty bytes still goes on, because it
    // needs an existing file of length 0.
    if (fixture != Fixture::File)
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Most tests here follow one path: a row names a fixture, writeFixture builds it as Lang.ini in a
// temporary folder of its own, and the function under test gets that path. langFileSearch differs
// in that it changes the environment and the application name of the process. Qt Test runs the
// slots in the order declared, so in a full run it comes after the tests that read files.
class TestLang : public QObject
{
    Q_OBJECT

private slots:
    void langCaptions_data();
    void langCaptions();
    void readIniDefaults_data();
    void readIniDefaults();
    void langFilePath_data();
    void langFilePath();
    void uiTexts_data();
    void uiTexts();
    void englishExampleHoldsEveryText();
    void langFileSearch_data();
    void langFileSearch();
};

// found tells a file that can't be used from one that merely lacks texts: the first gives no list
// at all, the second a list of 21 captions in which the missing ones are empty.
void TestLang::langCaptions_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("expected");

    const QByteArray full = englishFile();
    const QStringList none;
    const QStringList empty(21, QString());
    // The change from a to b sits exactly at the limit of 254 characters, so a cut one place too
    // late shows a b.
    const QString longValue = QString(254, u'a') + QString(46, u'b');

    QTest::newRow("no file") << Fixture::None << QByteArray() << false << none;
    QTest::newRow("folder named Lang.ini") << Fixture::Folder << QByteArray() << false << none;
    QTest::newRow("empty file") << Fixture::File << QByteArray() << true << empty;
    QTest::newRow("FIFO named Lang.ini") << Fixture::Fifo << QByteArray() << false << none;
    QTest::newRow("link to /dev/zero") << Fixture::ZeroLink << QByteArray() << false << none;
    QTest::newRow("file over 1 MiB") << Fixture::Huge << englishFile() << false << none;
    QTest::newRow("complete English file") << Fixture::File << full << true << english;
    // Cutting at [Form] relies on [Menu] standing before it in the example file: the 11 menu
    // captions stay and the other 10 come out empty.
    QTest::newRow("only Menu") << Fixture::File << full.left(full.indexOf("[Form]")) << true
                               << english.mid(0, 11) + QStringList(10, QString());
    // The replacement needs this exact line in the example file. If its text changes there,
    // nothing is removed, Exit is still read and the row fails.
    QTest::newRow("missing key Quit")
        << Fixture::File << QByteArray(full).replace("Quit=Exit\n", "") << true
        << captions({ { 6, QString() } }, english);
    QTest::newRow("other letter case")
        << Fixture::File << "[menu]\nFILE=File\nsave AS=Save as\n[FORM]\npack name=Name -\n"_ba
        << true << captions({ { 0, u"File"_s }, { 3, u"Save as"_s }, { 18, u"Name -"_s } });
    // Blanks around key and value go first, then one pair of equal quotes. So the blanks inside \"
    // kept \" stay, while a lone quote or two different ones remain part of the value. Close=\"\"
    // gives an empty caption, the same as a missing key.
    QTest::newRow("quotes and blanks")
        << Fixture::File
        << "[Menu]\n  File  =  \"Open it\"  \nLoad\t=\t'Load'\t\nSave=\" kept \"\n"
           "New=\"unpaired\nClose=\"\"\nQuit='mixed\"\n"_ba
        << true
        << captions({ { 0, u"Open it"_s }, { 1, u"Load"_s }, { 2, u" kept "_s },
               { 4, u"\"unpaired"_s }, { 6, u"'mixed\""_s } });
    QTest::newRow("300-character value")
        << Fixture::File << "[Form]\nPath=" + longValue.toLatin1() + "\n"
        << true << captions({ { 11, longValue.left(254) } });
    // The wrong key comes first in each section, so a lookup content with the beginning of a name
    // would return "wrong".
    QTest::newRow("Smile versus Smiles")
        << Fixture::File
        << "[Menu]\nSmiles=wrong\nSmile=menu\n[Form]\nSmile=wrong\nSmiles=field\n"_ba << true
        << captions({ { 7, u"menu"_s }, { 13, u"field"_s } });
    // A repeated section is not merged with the first: Load stands only in the second [Menu], so
    // caption 1 stays empty.
    QTest::newRow("first section and first key win")
        << Fixture::File << "[Menu]\nFile=first\nFile=second\n[Menu]\nLoad=later\n"_ba << true
        << captions({ { 0, u"first"_s } });
    // A lone CR has to end a line here. About comes before any section and leaves caption 10
    // empty, and Path counts although no line end follows it.
    QTest::newRow("comments, CR line ends, keys outside sections")
        << Fixture::File
        << "About=outside\r[Menu]\r; File=comment\r;\rFile=File\r[Form]\rPath=Path -"_ba << true
        << captions({ { 0, u"File"_s }, { 11, u"Path -"_s } });
    QTest::newRow("UTF-8 without mark")
        << Fixture::File << u"[Menu]\nFile=Файл\n[Form]\nDate=Дата создания\n"_s.toUtf8() << true
        << captions({ { 0, u"Файл"_s }, { 16, u"Дата создания"_s } });
    // The mark has to be dropped before the lines are read. Left in place it would stand before
    // the bracket of [Menu], and File would belong to no section.
    QTest::newRow("UTF-8 with mark")
        << Fixture::File << "\xEF\xBB\xBF" + u"[Menu]\nFile=Файл\n"_s.toUtf8() << true
        << captions({ { 0, u"Файл"_s } });
    QTest::newRow("UTF-16 with mark")
        << Fixture::File << utf16LeWithMark(u"[Menu]\r\nFile=Файл\r\n"_s) << true
        << captions({ { 0, u"Файл"_s } });
    // D4 opens a two-byte UTF-8 sequence, but E0 can't continue one. The bytes are therefore not
    // valid UTF-8, which sets this row apart from the one without a mark above.
    QTest::newRow("Windows-1251")
        << Fixture::File
        << "[Menu]\r\nFile=\xD4\xE0\xE9\xEB\r\nLoad=\xCE\xF2\xEA\xF0\xFB\xF2\xFC\r\n"_ba << true
        << captions({ { 0, u"Файл"_s }, { 1, u"Открыть"_s } });
}

void TestLang::langCaptions()
{
    QFETCH(Fixture, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Lang.ini"_s);
    writeFixture(path, fixture, bytes);

    const std::optional<QStringList> result = readLangCaptions(path);
    QCOMPARE(result.has_value(), found);
    // Without a value there is nothing to dereference below, and expected is an empty list that
    // the loop could not index.
    if (!found)
        return;
    QCOMPARE(*result, expected);

    // The single lookup gives the same as the caption table's reading.
    for (qsizetype i = 0; i < captionTable().size(); ++i) {
        // The default passed is empty, so a key missing from the file reads as the empty caption
        // that expected holds for it. A row added to the caption table needs an entry in every
        // expected list, or at(i) runs past the end.
        const CaptionRow &row = captionTable().at(i);
        QCOMPARE(ReadIni(path, row.section, row.key, QString()), expected.at(i));
    }
}

// The default stands in only for a key that is not there. "Load=" is there and gives an empty
// text, while "Save" without an equals sign does not count as a key.
void TestLang::readIniDefaults_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray file = "[Menu]\nFile=File\nLoad=\nSave\n"_ba;
    QTest::newRow("value") << Fixture::File << file << u"File"_s << u"File"_s;
    QTest::newRow("nothing after =") << Fixture::File << file << u"Load"_s << QString();
    QTest::newRow("line without =") << Fixture::File << file << u"Save"_s << u"default"_s;
    QTest::newRow("missing key") << Fixture::File << file << u"Quit"_s << u"default"_s;
    QTest::newRow("missing section")
        << Fixture::File << "[Form]\nFile=File\n"_ba << u"File"_s << u"default"_s;
    QTest::newRow("missing file") << Fixture::None << QByteArray() << u"File"_s << u"default"_s;
    QTest::newRow("folder") << Fixture::Folder << QByteArray() << u"File"_s << u"default"_s;
    QTest::newRow("FIFO") << Fixture::Fifo << QByteArray() << u"File"_s << u"default"_s;
    // The file starts with a valid File=File, so the default proves that the size rules out the
    // whole file and not just its tail.
    QTest::newRow("file over 1 MiB") << Fixture::Huge << file << u"File"_s << u"default"_s;
}

void TestLang::readIniDefaults()
{
    QFETCH(Fixture, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Lang.ini"_s);
    writeFixture(path, fixture, bytes);

    const QString result = ReadIni(path, u"Menu"_s, key, u"default"_s);
    QCOMPARE(result, expected);
}

// fileMenu stands for the caption already chosen for the File menu. It decides the language of a
// text the file lacks: "File" leads to the English one, "Файл" to the Russian one.
void TestLang::uiTexts_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileMenu"); // the File menu's caption, as the captions left it
    QTest::addColumn<QString>("hidden");
    QTest::newRow("no file: built-in Russian")
        << Fixture::None << QByteArray() << u"Файл"_s << u"Скрытый"_s;
    QTest::newRow("folder counts as none")
        << Fixture::Folder << QByteArray() << u"Файл"_s << u"Скрытый"_s;
    QTest::newRow("the English example")
        << Fixture::File << englishFile() << u"File"_s << u"Hidden"_s;
    QTest::newRow("key missing, English menu: built-in English")
        << Fixture::File << "[Menu]\nFile=File\n"_ba << u"File"_s << u"Hidden"_s;
    QTest::newRow("key missing, Russian menu: built-in Russian")
        << Fixture::File << "[Menu]\nFile=\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb\n"_ba << u"Файл"_s
        << u"Скрытый"_s;
    QTest::newRow("own text, any case of the names")
        << Fixture::File << "[form]\nHIDDEN = \"Versteckt\"\n"_ba << u"File"_s << u"Versteckt"_s;
    // A key that is present but empty wins over the built-in text, so a translation can blank a
    // text on purpose.
    QTest::newRow("key with nothing after =")
        << Fixture::File << "[Form]\nHidden=\n"_ba << u"Файл"_s << QString();
}

void TestLang::uiTexts()
{
    QFETCH(Fixture, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileMenu);
    QFETCH(QString, hidden);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Lang.ini"_s);
    writeFixture(path, fixture, bytes);
    QCOMPARE(UiTexts::load(path, fileMenu).text(UiText::Hidden), hidden);
}

void TestLang::englishExampleHoldsEveryText()
{
    // Under a Russian File menu a missing key would fall back to Russian and show here.
    const UiTexts texts = UiTexts::load(QStringLiteral(GRINWRIGHT_ENGLISH_LANG_INI), u"Файл"_s);
    // A row added to uiTextTable() also needs its key in the example file, with exactly the same
    // English text.
    for (const UiTextRow &row : uiTextTable())
        QCOMPARE(texts.text(row.id), row.english);
}

// A slash is added only where the folder does not already end in one, so "/" gives "/Lang.ini" and
// not "//Lang.ini".
void TestLang::langFilePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("folder") << u"/opt/grinwright"_s << u"/opt/grinwright/Lang.ini"_s;
    QTest::newRow("folder ending in /") << u"/opt/grinwright/"_s << u"/opt/grinwright/Lang.ini"_s;
    QTest::newRow("root") << u"/"_s << u"/Lang.ini"_s;
    QTest::newRow("drive root") << u"C:/"_s << u"C:/Lang.ini"_s;
}

void TestLang::langFilePath()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // The leading :: is needed: inside the class the bare name finds this test slot, which takes
    // no arguments.
    QCOMPARE(::langFilePath(folder), expected);
}

void TestLang::langFileSearch_data()
{
    // Where each row puts a Lang.ini file, where a folder of that name, and which file wins.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("folderAt");
    QTest::addColumn<QString>("expected");

    // Listed from the strongest place to the weakest. all.mid(n) leaves out the first n, so the
    // row expects the entry at n: mid(2) starts at sysconfig/Grinwright.
    const QStringList all { u"bin"_s, u"config/Grinwright"_s, u"sysconfig/Grinwright"_s,
        u"data/Grinwright"_s, u"sysdata/Grinwright"_s, u"share/grinwright"_s };
    QTest::newRow("beside the executable first") << all << QString() << u"bin"_s;
    QTest::newRow("user config before the data folders")
        << all.mid(1) << QString() << u"config/Grinwright"_s;
    QTest::newRow("system config before the data folders")
        << all.mid(2) << QString() << u"sysconfig/Grinwright"_s;
    QTest::newRow("user data before system data")
        << all.mid(3) << QString() << u"data/Grinwright"_s;
    QTest::newRow("installed data folder last") << all.mid(5) << QString() << u"share/grinwright"_s;
    QTest::newRow("a folder named Lang.ini is passed over")
        << all.mid(5) << u"bin"_s << u"share/grinwright"_s;
    // With no file anywhere the result is still a path, the one in bin, although nothing exists
    // there. The folder placed under config must not be taken for a file.
    QTest::newRow("none: the one beside the executable")
        << QStringList() << u"config/Grinwright"_s << u"bin"_s;
}

void TestLang::langFileSearch()
{
    QFETCH(QStringList, files);
    QFETCH(QString, folderAt);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    // All four variables point into the temporary folder, so language files installed on the
    // machine can't change the result. They must be set before the folders are listed.
    const QList<QPair<const char *, QString>> xdg { { "XDG_CONFIG_HOME", u"config"_s },
        { "XDG_CONFIG_DIRS", u"sysconfig"_s }, { "XDG_DATA_HOME", u"data"_s },
        { "XDG_DATA_DIRS", u"sysdata"_s } };
    for (const auto &[variable, folder] : xdg)
        qputenv(variable, dir.filePath(folder).toLocal8Bit());
    // The name forms the last part of the folders searched below these four places, so it has to
    // match the "Grinwright" in the rows.
    QCoreApplication::setApplicationName(u"Grinwright"_s);

    // Opening for writing is enough to create each file. They stay empty, since the search looks
    // at where a file is and not at what it holds.
    for (const QString &folder : files) {
        QVERIFY(dir.mkpath(folder));
        QFile file(dir.filePath(folder + u"/Lang.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!folderAt.isEmpty())
        QVERIFY(dir.mkpath(folderAt + u"/Lang.ini"_s));

    const QString bin = dir.filePath(u"bin"_s);
    // The installed folder share/grinwright is named by none of the variables, so it has to be
    // worked out from bin, as its neighbour.
    QCOMPARE(findLangFile(langFileFolders(bin)), dir.filePath(expected + u"/Lang.ini"_s));
}

QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
