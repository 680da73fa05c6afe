// SPDX-License-Identifier: GPL-3.0-or-later
#include "filebytes.h"
#include "linesplitter.h"
#include "packreader.h"
#include "packsource.h"
#include "packtestdata.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Runs small packs through the reader and compares the header values, the entries, the list rows,
// the counts and the error numbers with expected ones. A slot ending in _data runs first and fills
// the table from which the slot of the same name fetches its values, so both have to agree on
// column names and types. Most tests of lines and files start from a pack that already holds
// values, which shows whether a read clears them or a failed one leaves them alone. Other tests go
// below the entries: to the table of line offsets, to the size cap on a file and to the lifetime
// of the text that the fields share.
class TestPackReader : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void example();
    void encodings_data();
    void encodings();
    void unreadableFile_data();
    void unreadableFile();
    void sizeCap_data();
    void sizeCap();
    void moreThanMaxCount();
    void lineTable_data();
    void lineTable();
    void quotesAtEveryOffset();
    void fieldsOutliveThePack_data();
    void fieldsOutliveThePack();
};

namespace {

// lines() expects this value to be gone after a successful read, and unreadableFile() expects it
// still there after a failed one.
const QString K = u"keep"_s;

// A pack whose header fields all say "keep" and which holds one old entry.
SmilePack packBeforeReading()
{
    SmilePack pack;
    for (int field = 0; field < HeaderFieldCount; ++field)
        pack.header(static_cast<HeaderField>(field)) = K;
    // Items and Count have to agree here, since both are compared after a failed read. A
    // successful read must drop this entry, even where the new text has none.
    pack.Items = { { u"old.gif"_s, u"1"_s, u":("_s, u":("_s } };
    pack.Count = 1;
    pack.SelIndex = 0;
    pack.PackDir = u"dir/"_s;
    pack.PackFile = u"dir/old.asl"_s;
    pack.PackTitle = u"old.asl"_s;
    return pack;
}

// Gives one digit for each header field in the order Name, Author, Date, Version, SelectionSize,
// ButtonSmiley, so "010000" means that Author alone was named. The mask is compared apart from the
// values because a field can be named and still be empty.
QString namedMask(const SmilePack &pack)
{
    QString mask;
    for (int field = 0; field < HeaderFieldCount; ++field)
        mask += pack.namesHeader(static_cast<HeaderField>(field)) ? u'1' : u'0';
    return mask;
}

} // namespace

// An expected entry is its path, value, smiles and paste text joined by "|", and an expected row
// is the label built from the running number and the paste text. The header column holds six
// values in the same order as the digits of the mask.
void TestPackReader::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("rows");

    // A field the file does not name is empty after the read, whatever it held before.
    const QStringList kept(HeaderFieldCount, QString());
    const QStringList none;
    // Copies the all-empty header and fills one place: with(HeaderField::Author, "Nameless") gives
    // "", "Nameless" and four more empty strings. The lambda captures by reference, so it must not
    // be used after this function returns.
    const auto with = [&](HeaderField field, const QString &value) {
        QStringList header = kept;
        header[static_cast<int>(field)] = value;
        return header;
    };

    // The path contains the letters of the key word Name. The mask of zeros shows that a key word
    // counts only at the start of a line, not somewhere inside it.
    QTest::newRow("rename.gif is an entry")
        << u"Smiley = \"rename.gif\", 0, \":)\", \":)\"\r\n"_s << kept << "000000"
        << QStringList { "rename.gif|0|:)|:)" } << QStringList { u"Smile № 1 - :)"_s };
    // What follows the semicolon is a complete entry line, so nothing but the semicolon keeps it
    // out of the list.
    QTest::newRow("comment") << u";Smiley = \"old.gif\", 0, \":(\", \":(\"\r\n"_s << kept
                             << "000000" << none << none;
    QTest::newRow("comment after a space")
        << u" ;Smiley = \"old.gif\", 0, \":(\", \":(\"\r\n"_s << kept << "000000" << none << none;
    QTest::newRow("a header key after blanks and a comment mark")
        << u" \t;ButtonSmiley = \"x\"\r\n"_s << kept << "000000" << none << none;
    // The fourth field is missing and stays empty. The label is made from that field and not from
    // the third, so it ends after the dash.
    QTest::newRow("three fields") << u"Smiley = \"wink.gif\", 0, \";)\"\r\n"_s << kept << "000000"
                                  << QStringList { "wink.gif|0|;)|" }
                                  << QStringList { u"Smile № 1 - "_s };
    // The value is the text between the second and the third quote. Here no third quote follows
    // the 5, so it is not taken and the value stays empty.
    QTest::newRow("two quotes") << u"Smiley = \"a.gif\", 5\r\n"_s << kept << "000000"
                                << QStringList { "a.gif|||" } << QStringList { u"Smile № 1 - "_s };
    // The key word alone makes the line an entry: it is counted and gets a row, though its four
    // fields are empty.
    QTest::newRow("no quotes") << u"Smiley = a.gif, 0, :), :)\r\n"_s << kept << "000000"
                               << QStringList { "|||" } << QStringList { u"Smile № 1 - "_s };
    QTest::newRow("Author naming Nameless")
        << u"Author = \"Nameless\"\r\n"_s << with(HeaderField::Author, u"Nameless"_s) << "010000"
        << none << none;
    // "update" contains the letters of Date, yet the mask names Version alone.
    QTest::newRow("Version saying update")
        << u"Version = \"update 2\"\r\n"_s << with(HeaderField::Version, u"update 2"_s) << "000100"
        << none << none;
    // This field loses its spaces at the end only. Other quoted fields, such as Name or a path,
    // are trimmed at both ends.
    QTest::newRow("ButtonSmiley keeps leading spaces")
        << u"ButtonSmiley = \"  =) \"\r\n"_s << with(HeaderField::ButtonSmiley, u"  =)"_s)
        << "000001" << none << none;
    QTest::newRow("SelectionSize loses its quotes")
        << u"SelectionSize = \"30,30\"\r\n"_s << with(HeaderField::SelectionSize, u"30,30"_s)
        << "000010" << none << none;
    // Commas are removed from the value wherever they stand, so the text between the quotes, ",
    // 1,5, ", becomes "15". The "..\" in front of the path stays, as only ".\" is cut off.
    QTest::newRow("..\\ path and a comma in Value")
        << u"Smiley = \"..\\up.gif\", 1,5, \" :-P \", \":-P\"\r\n"_s << kept << "000000"
        << QStringList { "..\\up.gif|15|:-P|:-P" } << QStringList { u"Smile № 1 - :-P"_s };
    QTest::newRow("only spaces are trimmed: a tab and a no-break space stay")
        << u"Name = \" \u00A0n\u00A0 \"\r\nSmiley = \" a.gif\t\", 0, \"\t:) \", \" :)\u00A0\"\r\n"_s
        << with(HeaderField::Name, u"\u00A0n\u00A0"_s) << "100000"
        << QStringList { u"a.gif\t|0|\t:)|:)\u00A0"_s }
        << QStringList { u"Smile № 1 - :)\u00A0"_s };
    // With nothing after the key word the line itself becomes the value, in the case in which it
    // was written.
    QTest::newRow("key word alone")
        << u"NAME\r\n"_s << with(HeaderField::Name, u"NAME"_s) << "100000" << none << none;
    QTest::newRow("commented header")
        << u";Name = \"Hidden\"\r\n"_s << kept << "000000" << none << none;

    // The space in front is trimmed first, then ".\" is cut off as often as it leads: " .\.\a.gif"
    // becomes "a.gif". In "b\.\c.gif" it stands further in and is kept.
    QTest::newRow(".\\ only as a prefix, repeatedly")
        << u"Smiley = \" .\\.\\a.gif\", 0, \"\", \"\"\r\nSmiley = \"b\\.\\c.gif\", 0, \"\", \"\""_s
        << kept << "000000" << QStringList { "a.gif|0||", "b\\.\\c.gif|0||" }
        << QStringList { u"Smile № 1 - "_s, u"Smile № 2 - "_s };
    QTest::newRow("key word case, blanks before it, no space after it")
        << u"\t name = \"x\"\r\nDATE=1\r\n"_s << QStringList { u"x"_s, {}, u"1"_s, {}, {}, {} }
        << "101000" << none << none;
    // A letter or an underscore after the key word makes it another word, so the first three lines
    // are ignored. An asterisk ends it, and entryStrings() shows that asterisk as a fifth part.
    QTest::newRow("key word must end there")
        << u"Names = \"x\"\r\nSmileys = \"a.gif\", 0, \"\", \"\"\r\nDate_x = 1\r\n"
           u"Smiley* = \"b.gif\", 0, \":)\", \":)\"\r\n"_s
        << kept << "000000" << QStringList { "b.gif|0|:)|:)|*" }
        << QStringList { u"Smile № 1 - :)"_s };
    QTest::newRow("ButtonSmiley without quotes is named, and empty")
        << u"ButtonSmiley = =)\r\n"_s << kept << "000001" << none << none;
    // One line has no quotes, the other only an opening one. Either names the field without giving
    // it a value, so " :-)" from the line before must survive.
    for (const QString &bad : { u"ButtonSmiley = =)"_s, u"ButtonSmiley = \"=)"_s }) {
        QTest::addRow("%s after a good line keeps its value", qPrintable(bad))
            << u"ButtonSmiley = \" :-)\"\r\n"_s + bad + u"\r\n"_s
            << with(HeaderField::ButtonSmiley, u" :-)"_s) << "000001" << none << none;
    }
    // Header lines are still looked for after entries have begun, and a later Name replaces an
    // earlier one.
    QTest::newRow("last one wins, headers between entries")
        << u"Name = \"a\"\r\nSmiley = \"1.gif\", 0, \"\", \"1\"\r\nName = \"b\"\r\n"
           u"Smiley = \"2.gif\", 0, \"\", \"2\"\r\n"_s
        << with(HeaderField::Name, u"b"_s) << "100000" << QStringList { "1.gif|0||1", "2.gif|0||2" }
        << QStringList { u"Smile № 1 - 1"_s, u"Smile № 2 - 2"_s };

    const QString small = u"Name = \"n\"\r\nSmiley = \"a.gif\", 0, \":)\", \":)\"\r\n"
                          u"Smiley = \"b.gif\", 0, \";)\", \";)\"\r\n"_s;
    const QStringList smallEntries { "a.gif|0|:)|:)", "b.gif|0|;)|;)" };
    const QStringList smallRows { u"Smile № 1 - :)"_s, u"Smile № 2 - ;)"_s };
    // replace() changes the string it is called on, so it works on a copy and leaves the constant
    // for the rows below.
    QTest::newRow("LF line ends") << QString(small).replace(u"\r\n"_s, u"\n"_s)
                                  << with(HeaderField::Name, u"n"_s) << "100000" << smallEntries
                                  << smallRows;
    QTest::newRow("CR line ends") << QString(small).replace(u"\r\n"_s, u"\r"_s)
                                  << with(HeaderField::Name, u"n"_s) << "100000" << smallEntries
                                  << smallRows;
    // Two CRs in a row, and an LF followed by CR LF, each enclose an empty line. Such lines must
    // add no entry, and the last line counts without a line end.
    QTest::newRow("mixed line ends, no final one")
        << u"Name = \"n\"\r\rSmiley = \"a.gif\", 0, \":)\", \":)\"\n\r\n"
           u"Smiley = \"b.gif\", 0, \";)\", \";)\""_s
        << with(HeaderField::Name, u"n"_s) << "100000" << smallEntries << smallRows;
    QTest::newRow("header lines only")
        << u"Name = \"n\"\r\nAuthor = \"a\"\r\nDate = \"d\"\r\nVersion = \"v\"\r\n"
           u"SelectionSize = 1,1\r\nButtonSmiley = \"b\"\r\n\r\n\r\n"_s
        << QStringList { "n", "a", "d", "v", "1,1", "b" } << "111111" << none << none;
    // Even with no line to read, the old header values and the old entry must be gone.
    QTest::newRow("empty file") << QString() << kept << "000000" << none << none;
    // The quotes are found sixteen characters at a time, the rest of a line as its last
    // sixteen: quotes at 15, 16, 31, 32 and the last character of a line of 38.
    // A Windows-1251 file is read from its bytes, which tell ASCII only: a letter from 0x80
    // on still continues the key word (Ч and ч are bytes that are no letters in Latin-1), and a
    // field of one such character is that character.
    QTest::newRow("key word followed by a Cyrillic letter or a no-break space")
        << u"Smileyч = \"a.gif\", 0, \"\", \"\"\r\nSmiley\u00A0= \"b.gif\", 0, \"\", \"\"\r\n"_s
        << kept << "000000" << QStringList { "b.gif|0||" } << QStringList { u"Smile № 1 - "_s };
    // In the first line ", ,Я, " loses its commas and spaces and leaves "Я". A no-break space is
    // not trimmed, so it remains as the whole paste text.
    QTest::newRow("fields of one character")
        << u"Smiley = \"ж\", ,Я, \"0\", \"\u00A0\"\r\nSmiley = \"a\", 1 , \"й\", \" x \"\r\n"_s
        << kept << "000000" << QStringList { u"ж|Я|0|\u00A0"_s, u"a|1|й|x"_s }
        << QStringList { u"Smile № 1 - \u00A0"_s, u"Smile № 2 - x"_s };
    // The line has no "=" and is an entry all the same. Its value lies between the quotes at 16
    // and 31, where ", 7," and ten spaces come down to "7".
    QTest::newRow("quotes where the characters taken at once meet")
        << u"Smiley         \"\", 7,          \"\", \"x\"\r\n"_s << kept << "000000"
        << QStringList { "|7||x" } << QStringList { u"Smile № 1 - x"_s };
}

// Reads the text of a row twice, from two encodings, and expects the same result from both.
void TestPackReader::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, header);
    QFETCH(QString, named);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, rows);

    // As UTF-8 (Windows-1251 where the text is ASCII), and in Windows-1251, whose lines the
    // reader looks at in their bytes.
    bool fits = true;
    const QByteArray cp1251 = encodePackText(text, PackEncoding::Windows1251, &fits);
    // A row with a character outside Windows-1251 stops here, because the second pass could not
    // stand for the same text.
    QVERIFY(fits);
    for (const QByteArray &bytes : { text.toUtf8(), cp1251 }) {
        // A new pack for each pass, otherwise the second one could pass on values left by the
        // first.
        SmilePack pack = packBeforeReading();
        const LoadResult result = readPackBytes(bytes, pack);
        // A PackError counts as true when it holds an error, so calls that have to succeed are
        // checked with "!" throughout these tests.
        QVERIFY(!result.error);
        QCOMPARE(headerStrings(pack), header);
        QCOMPARE(namedMask(pack), named);
        QCOMPARE(entryStrings(pack), entries);
        QCOMPARE(pack.Count, qint16(entries.size()));
        QCOMPARE(rowLabels(result.rows), rows);
        QCOMPARE(result.leftOut, 0);
        QCOMPARE(pack.SelIndex, qint16(0));
    }
    // Shows that the second pass took the path meant for it. A row whose Cyrillic bytes happened
    // to form valid UTF-8 would be read as UTF-8 and would have to be reworded.
    QCOMPARE(detectPackEncoding(cp1251), PackEncoding::Windows1251);
}

// Takes the way through a file: LoadPack() gets the path from the pack itself and puts the result
// into the same pack.
void TestPackReader::example()
{
    QTemporaryDir dir;
    SmilePack pack = packBeforeReading();
    pack.PackFile = dir.filePath(u"example.asl"_s);
    QVERIFY(writeFile(pack.PackFile, exampleBytes()));
    const LoadResult result = LoadPack(pack);
    QVERIFY(!result.error);

    const SmilePack expected = examplePack();
    QCOMPARE(headerStrings(pack), headerStrings(expected));
    QCOMPARE(entryStrings(pack), entryStrings(expected));
    QCOMPARE(pack.Count, expected.Count);
    QCOMPARE(namedMask(pack), u"111111"_s);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    QCOMPARE(rowLabels(result.rows), (QStringList { u"Smile № 1 - :)"_s, u"Smile № 2 - ;)"_s }));
    QCOMPARE(pack.encoding, PackEncoding::Windows1251);
    // The reader leaves the selection and the file names alone.
    QCOMPARE(pack.SelIndex, qint16(0));
    QCOMPARE(pack.PackTitle, u"old.asl"_s);
}

void TestPackReader::encodings_data()
{
    QTest::addColumn<int>("encoding");

    QTest::newRow("windows-1251") << int(PackEncoding::Windows1251);
    QTest::newRow("utf-8") << int(PackEncoding::Utf8);
    QTest::newRow("utf-8 mark") << int(PackEncoding::Utf8Bom);
    QTest::newRow("utf-16le mark") << int(PackEncoding::Utf16LeBom);
    QTest::newRow("utf-16be mark") << int(PackEncoding::Utf16BeBom);
}

// The file carries no hint but its bytes, and the reader must store the encoding it found in the
// pack. In Windows-1251 "Мои" is CC EE E8, which cannot be UTF-8 because EE does not continue CC.
void TestPackReader::encodings()
{
    QFETCH(int, encoding);

    const QString text = u"Name = \"Мои\"\r\nSmiley = \"ё.gif\", 0, \":)\", \"ж\"\r\n"_s;
    QTemporaryDir dir;
    SmilePack pack = packBeforeReading();
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(pack.PackFile, encodePackText(text, PackEncoding(encoding))));
    const LoadResult result = LoadPack(pack);
    QVERIFY(!result.error);
    QCOMPARE(int(pack.encoding), encoding);
    QCOMPARE(pack.Name, u"Мои"_s);
    QCOMPARE(entryStrings(pack), QStringList { u"ё.gif|0|:)|ж"_s });
    QCOMPARE(rowLabels(result.rows), QStringList { u"Smile № 1 - ж"_s });
}

// A missing folder has a number of its own, apart from that of a missing file, so the reader has
// to look at the folder too.
void TestPackReader::unreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");

    QTest::newRow("missing file") << "missing.asl" << 53;
    QTest::newRow("missing folder") << "nowhere/pack.asl" << 76;
    QTest::newRow("folder in place of the file") << "folder.asl" << 75;
    QTest::newRow("no read permission") << "locked.asl" << 70;
}

void TestPackReader::unreadableFile()
{
    QFETCH(QString, name);
    QFETCH(int, error);

    QTemporaryDir dir;
    // Each row sets up the folder and the locked file, and the name then picks the obstacle.
    // Nothing creates "nowhere", which is what the missing folder row relies on.
    QVERIFY(QDir(dir.path()).mkdir(u"folder.asl"_s));
    const QString locked = dir.filePath(u"locked.asl"_s);
    QVERIFY(writeFile(locked, "Name = \"x\"\r\n"));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // Permission bits do not stop root. The other rows do not depend on them and run for root as
    // well.
    if (name == u"locked.asl" && geteuid() == 0)
        QSKIP("root reads a file without read permission");

    SmilePack pack = packBeforeReading();
    pack.PackFile = dir.filePath(name);
    const LoadResult result = LoadPack(pack);
    QCOMPARE(result.error.number, error);
    // Nothing changes: not the header, not the entries.
    QCOMPARE(headerStrings(pack), headerStrings(packBeforeReading()));
    QCOMPARE(entryStrings(pack), entryStrings(packBeforeReading()));
    QCOMPARE(pack.Count, qint16(1));
    QVERIFY(result.rows.isEmpty());
}

// The cap's rule with a small cap: a file of exactly the cap is read whole, one byte more is
// refused; also where the file's size says nothing (a file of /proc says 0).
void TestPackReader::sizeCap_data()
{
    QTest::addColumn<QString>("path"); // empty: a file of `size` bytes
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("read");

    const QString proc = u"/proc/self/cmdline"_s;
    QByteArray procBytes;
    // The length of the command line differs from run to run, so it is measured here. More than
    // one byte is required so that the row with a cap of one less still has a cap above zero.
    QVERIFY(!readWholeFile(proc, procBytes));
    const qint64 procSize = procBytes.size();
    QVERIFY(procSize > 1);

    QTest::newRow("one byte under the cap") << QString() << qint64(99) << qint64(100) << true;
    QTest::newRow("exactly the cap") << QString() << qint64(100) << qint64(100) << true;
    QTest::newRow("one byte over the cap") << QString() << qint64(101) << qint64(100) << false;
    // A cap of 0 is a real limit and does not mean "no limit": the empty file passes and a single
    // byte is refused.
    QTest::newRow("empty, cap 0") << QString() << qint64(0) << qint64(0) << true;
    QTest::newRow("one byte, cap 0") << QString() << qint64(1) << qint64(0) << false;
    QTest::newRow("over the first read's size")
        << QString() << qint64(200000) << qint64(200000) << true;
    QTest::newRow("size unknown, exactly the cap") << proc << procSize << procSize << true;
    QTest::newRow("size unknown, one byte over") << proc << procSize << procSize - 1 << false;
    // A child's environment of 64 KiB: the buffer, grown by doubling from 64 KiB, is full
    // exactly at the cap.
    QTest::newRow("size unknown, the buffer full at the cap")
        << u"environ"_s << qint64(65536) << qint64(65536) << true;
    QTest::newRow("size unknown, the buffer full one byte over the cap")
        << u"environ"_s << qint64(65536) << qint64(65535) << false;
}

// The path column selects the source: "environ" stands for the environment of a child process, an
// empty path for a file written here, and anything else is read as it is. A refused read must give
// error 7 and leave the caller's bytes untouched.
void TestPackReader::sizeCap()
{
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(qint64, cap);
    QFETCH(bool, read);

    QTemporaryDir dir;
    QByteArray expected;
    QProcess child;
    // A failing check returns from the function at once, so the child is ended by this guard. It
    // is declared after the child and therefore runs before the QProcess is destroyed.
    const auto ended = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished();
    });
    if (path == u"environ") {
        // One variable: its name, "=", the value and the closing zero make `size` bytes.
        const QByteArray value(size - 3, 'v');
        // A new QProcessEnvironment holds no variables, so nothing from the test's own environment
        // adds to the size.
        QProcessEnvironment environment;
        environment.insert(u"X"_s, QString::fromLatin1(value));
        child.setProcessEnvironment(environment);
        // cat echoing a line back is past its exec: its environment is the one given.
        child.start(u"/bin/cat"_s);
        QVERIFY(child.waitForStarted());
        child.write("ready\n");
        QVERIFY(child.waitForReadyRead());
        path = u"/proc/%1/environ"_s.arg(child.processId());
        expected = "X=" + value + '\0';
    } else if (path.isEmpty()) {
        path = dir.filePath(u"pack.asl"_s);
        // The letters repeat every 26 bytes, and 65,536 is not a multiple of 26: the byte at that
        // offset is "q", not "a". A block of 64 KiB put in the wrong place therefore shows in the
        // comparison.
        for (qint64 i = 0; i < size; ++i)
            expected += char('a' + i % 26);
        QVERIFY(writeFile(path, expected));
    } else {
        QVERIFY(!readWholeFile(path, expected));
    }
    QByteArray bytes = "before";
    const PackError error = readWholeFile(path, bytes, cap);
    if (read) {
        QVERIFY2(!error, qPrintable(error.description));
        QCOMPARE(bytes, expected);
    } else {
        QCOMPARE(error.number, 7);
        QCOMPARE(bytes, QByteArray("before"));
    }
}

// With MaxCount at 32,767 the text has 32,770 entry lines; the last three are only counted in
// leftOut. Count is a qint16, which could not hold one entry more.
void TestPackReader::moreThanMaxCount()
{
    QString text = u"Name = \"first\"\r\n"_s;
    const int lines = SmilePack::MaxCount + 3;
    for (int i = 1; i <= lines; ++i)
        text += u"Smiley = \"%1.gif\", 0, \":)\", \"p%1\"\r\n"_s.arg(i);
    // Stands after the entries that are left out, so the reader must go on to the end of the text
    // once the list is full.
    text += u"Name = \"after the last entry\"\r\n"_s;

    SmilePack pack;
    const LoadResult result = readPackText(text, pack);
    QCOMPARE(pack.Count, qint16(SmilePack::MaxCount));
    QCOMPARE(pack.Items.size(), SmilePack::MaxCount);
    QCOMPARE(result.rows.size(), SmilePack::MaxCount);
    QCOMPARE(result.leftOut, 3);
    QCOMPARE(pack.Items.last().Path, u"32767.gif"_s);
    QCOMPARE(result.rows.last().label(), u"Smile № 32767 - p32767"_s);
    QCOMPARE(pack.Name, u"after the last entry"_s);
}

// The source's lines, found in the bytes or in the text, must be the lines LineSplitter finds
// in the text, and together the bytes after the mark, wherever a line end falls among the
// characters taken at once.
void TestPackReader::lineTable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Puts the line end shortly before, on and after the border of a block of sixteen: 15 is the
    // last place of the first block, 16 the first of the second, 31 the last of the second.
    for (int at : { 14, 15, 16, 17, 31 }) {
        const QByteArray before(at, 'a');
        // CC followed by "b" is not UTF-8, so these bytes are taken as Windows-1251. D0 96 in the
        // third row is UTF-8 for "Ж".
        QTest::addRow("lone CR at %d", at) << (before + "\r\xCC" + QByteArray(20, 'b') + "\rc");
        QTest::addRow("CR LF at %d", at) << (before + "\r\n" + QByteArray(20, 'b') + "\n\r");
        QTest::addRow("utf-8, LF at %d", at) << (before + "\n\xD0\x96\r\r\n");
    }
    // Line ends are counted per byte lane and summed every 255 steps of sixteen bytes.
    QTest::newRow("many lines of every end")
        << (QByteArray(5000, '\n') + QByteArray("x\r\ny\rz\n").repeated(1000));
    // The table's room is foretold from the first 64 KiB: lines shorter further on, or none
    // in the first 64 KiB, grow it; short lines first and long ones after are counted.
    QTest::newRow("lines shorter after the first 64 KiB")
        << (QByteArray("abcdefgh\r\n").repeated(7000) + QByteArray(100000, '\n'));
    QTest::newRow("many lines in the first 64 KiB, then long ones")
        << (QByteArray("\n").repeated(70000) + QByteArray(200000, 'a') + "\nb");
    QTest::newRow("no line end in the first 64 KiB")
        << (QByteArray(70000, 'a') + QByteArray("\r\rb\n").repeated(30000));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only a CR") << QByteArray("\r");
    QTest::newRow("CR LF at the end") << QByteArray("a\xCC\r\n");
    QTest::newRow("LF CR") << QByteArray("\n\r\xCC");
    // The length is given because the data contains zero bytes: two for the mark, ten for five
    // characters and one left over make 13. The literal is split after FE, since the "a" would
    // otherwise be read as one more hex digit.
    QTest::newRow("utf-16le, half a unit at the end") << QByteArray("\xFF\xFE"
                                                                    "a\0\r\0\n\0\r\0b\0\n",
        13);
    QTest::newRow("utf-16be, a lone CR") << QByteArray("\xFE\xFF\0a\0\r\0b", 8);
}

// Walks the table and the splitter side by side. The offsets of a line count bytes of the file, in
// UTF-16 too, and run from its begin over the end of its text to the start of the next line.
void TestPackReader::lineTable()
{
    QFETCH(QByteArray, bytes);
    const auto source = makePackSource(bytes);
    LineSplitter splitter(source->text);
    QStringView expected;
    QByteArray joined = byteOrderMark(source->encoding).toByteArray();
    for (qsizetype i = 0; i < source->lines.size(); ++i) {
        QVERIFY(splitter.next(expected));
        QCOMPARE(source->lineText(int(i)), expected);
        const SourceLine &line = source->lines.at(i);
        QVERIFY(line.begin <= line.end && line.end <= line.next);
        // Each line has to begin where the one before ended, the first directly after the mark.
        // Together with the final comparison this rules out gaps and overlaps.
        QCOMPARE(line.begin, joined.size());
        joined += bytes.sliced(line.begin, line.next - line.begin);
    }
    // The splitter must be used up as well, or the table would have too few lines.
    QVERIFY(!splitter.next(expected));
    QCOMPARE(joined, bytes);
}

// An entry line's quotes are found sixteen characters at a time, a line of up to 128 bytes in
// two masks: every field must come out whole wherever its quotes fall, in the bytes of a
// Windows-1251 line as in the text of a UTF-8 one.
void TestPackReader::quotesAtEveryOffset()
{
    // The path starts at offset 10, so its closing quote moves from 10 to 150, across the borders
    // of the blocks of sixteen and past 128.
    for (int pathLength = 0; pathLength <= 140; ++pathLength) {
        for (int smilesLength : { 0, 1, 15, 16, 17, 63, 64 }) {
            QString path(pathLength, u'p');
            if (pathLength > 0)
                path[pathLength / 2] = u'ж';
            const QString smiles = QString(smilesLength, u's');
            // The "ж" is there even when the path is empty, so the two encodings differ in every
            // round. In Windows-1251 it is E6 followed by a digit, which is not UTF-8.
            const QString paste = u":ж%1:"_s.arg(pathLength);
            const QString line = u"Smiley = \"%1\", 12, \"%2\", \"%3\""_s.arg(path, smiles, paste);
            for (const QByteArray &bytes :
                { line.toUtf8(), encodePackText(line, PackEncoding::Windows1251) }) {
                SmilePack pack;
                readPackBytes(bytes, pack);
                // The loops are not rows of a table, so the lengths go into the message to tell
                // which round failed.
                const QString at = u"path %1, smiles %2"_s.arg(pathLength).arg(smilesLength);
                QVERIFY2(pack.Count == 1, qPrintable(at));
                const SmileItem &item = pack.Items.at(0);
                QVERIFY2(item.Path == path, qPrintable(at));
                QVERIFY2(item.Value == u"12"_s, qPrintable(at));
                QVERIFY2(item.Smiles == smiles, qPrintable(at));
                QVERIFY2(item.PasteSmile == paste, qPrintable(at));
            }
        }
    }
}

// The fields share the file's text and count on it in batches: whatever keeps a field, the
// text must live exactly as long (the sanitizer build sees a block freed early or never).
void TestPackReader::fieldsOutliveThePack_data()
{
    QTest::addColumn<QString>("kept");
    for (const char *kept : { "the list", "one entry", "the rows", "the result", "nothing" })
        QTest::newRow(kept) << QString::fromLatin1(kept);
}

// Keeps one thing from a read of 5,000 entries, lets go of the others and then looks at the text
// of the last entry. For "nothing" there is no comparison; that row only exercises the release.
void TestPackReader::fieldsOutliveThePack()
{
    QFETCH(QString, kept);
    // More entries than one batch of counts.
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += u"Smiley = \"s%1.gif\", 12, \":ж%1: :)\", \":ж%1:\"\r\n"_s.arg(i);

    SmilePack pack;
    LoadResult result = readPackText(text, pack);
    QList<SmileItem> list;
    SmileItem entry;
    QList<EntryRow> rows;
    // The copy must be taken before the result is dropped and the pack is read anew, as it is then
    // the only holder left.
    if (kept == u"the list")
        list = pack.Items;
    else if (kept == u"one entry")
        entry = pack.Items.at(4999);
    else if (kept == u"the rows")
        rows = result.rows;
    // Dropped whole: rows that nobody else holds give their counts back in one step.
    if (kept != u"the result") {
        const LoadResult dropped = std::move(result);
    }
    // This read and the two calls after it take away what the pack itself still holds of the first
    // text.
    readPackText(u"Smiley = \"other.gif\", 0, \":)\", \":)\""_s, pack);
    pack.source.reset();
    pack.EraseItems();

    if (kept == u"the list") {
        QCOMPARE(list.size(), 5000);
        QCOMPARE(list.at(4999).Smiles, u":ж4999: :)"_s);
    } else if (kept == u"one entry") {
        QCOMPARE(entry.Path, u"s4999.gif"_s);
        QCOMPARE(entry.PasteSmile, u":ж4999:"_s);
    } else if (kept == u"the rows") {
        QCOMPARE(rows.at(4999).label(), u"Smile № 5000 - :ж4999:"_s);
    } else if (kept == u"the result") {
        QCOMPARE(result.rows.at(4999).label(), u"Smile № 5000 - :ж4999:"_s);
    }
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included at
// its end. The main function made here needs no display.
QTEST_GUILESS_MAIN(TestPackReader)
#include "tst_packreader.moc"
