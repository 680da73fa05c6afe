// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatregistry.h"
#include "formatstestdata.h"
#include "packreader.h"
#include "picturesize.h"
#include "themeexport.h"
#include "themeimport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// Exports one awkward pack to five theme formats, reads the written index with small parsers kept
// here, apart from the importer, and then imports the theme back. parseTheme picks the parser by
// format, and all of them return the same Parsed list, so the one list in Fixture can be compared
// with each. Other tests hand the importer indexes written out by hand, good, broken or nested too
// deep, or call a format's read and write without touching the disk. The rest check that a failed
// export or import leaves the folder as it was, how picture sizes are read and how warnings are
// worded.
Q_DECLARE_METATYPE(ThemeWarning)

namespace {

// An emoticon as a format's own kind of parser sees it.
struct Parsed
{
    QString file;
    // In the order of the index, which the comparison takes into account: the pasted code has to
    // come first.
    QStringList codes;
    // Stays false in the parsers for formats that have no such flag.
    bool hidden = false;

    friend bool operator==(const Parsed &, const Parsed &) = default;
};

// Qt Test finds this overload through the type's namespace, so it has to stay beside Parsed. A
// failed comparison then prints something like "smile.png [:-)|:)] hidden"; the framework frees
// the returned string.
char *toString(const Parsed &p)
{
    return QTest::toString(
        u"%1 [%2]%3"_s.arg(p.file, p.codes.join(u"|"_s), p.hidden ? u" hidden"_s : QString()));
}

// What a format's picture list says, read with a parser of the format's kind, so that the
// written files are checked by something other than the importer.
QList<Parsed> parseXmlIcons(const QByteArray &bytes, const QString &item, const QString &code,
    bool fileInAttribute, QString &error)
{
    QList<Parsed> icons;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Other elements are entered and not skipped, so an item is found at whatever depth it
        // lies.
        if (!xml.isStartElement() || xml.name() != item)
            continue;
        Parsed icon;
        if (fileInAttribute)
            icon.file = xml.attributes().value(u"file"_s).toString();
        // Each branch has to use up its child, by reading its text or skipping it. A child left
        // open would make the next call return false at that child's end, and the loop would stop
        // before the item's remaining children.
        while (xml.readNextStartElement()) {
            if (xml.name() == code) {
                icon.codes.append(xml.readElementText());
            } else if (xml.name() == u"object") {
                // Parsing goes on after the error is noted, and the caller checks the string at
                // the end.
                if (xml.attributes().value(u"mime"_s).isEmpty())
                    error = u"object without mime"_s;
                icon.file = xml.readElementText();
            } else {
                xml.skipCurrentElement();
            }
        }
        icons.append(icon);
    }
    // Comes last so that a syntax error replaces the milder message: once the XML is broken, what
    // was read before it cannot be relied on.
    if (xml.hasError())
        error = xml.errorString();
    return icons;
}

QList<Parsed> parseAdium(const QByteArray &bytes, QString &error)
{
    // <plist><dict> AdiumSetVersion, Emoticons: <dict> key file -> <dict> Equivalents, Name.
    QList<Parsed> icons;
    // In a property list a key and its value are siblings, not parent and child. The loops
    // therefore remember the last key and let it decide how the next element is read, at the top
    // level through key and inside an entry through inner.
    QXmlStreamReader xml(bytes);
    QString key;
    QSet<QString> names;
    bool version = false;
    xml.readNextStartElement(); // plist
    xml.readNextStartElement(); // dict
    while (xml.readNextStartElement()) {
        if (xml.name() == u"key") {
            key = xml.readElementText();
        } else if (key == u"AdiumSetVersion") {
            // Only an integer element is read. A value of another type leaves version false, which
            // is reported at the end.
            version = xml.name() == u"integer" && xml.readElementText() == u"1";
        } else if (key == u"Emoticons") {
            while (xml.readNextStartElement()) {
                // The key of each pair is the picture's file name; the dict that follows holds its
                // codes and its name.
                Parsed icon { xml.readElementText(), {}, false };
                xml.readNextStartElement(); // dict
                QString inner;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"key") {
                        inner = xml.readElementText();
                    } else if (inner == u"Equivalents") {
                        while (xml.readNextStartElement())
                            icon.codes.append(xml.readElementText());
                    } else if (inner == u"Name") {
                        const QString name = xml.readElementText();
                        // Names must differ within a set, so two pictures called smile.png and
                        // smile.gif may not both be written as "smile".
                        if (names.contains(name))
                            error = u"Name twice: "_s + name;
                        names.insert(name);
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                icons.append(icon);
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // The syntax error goes first: a document that breaks off early may never have reached the
    // version, and "no AdiumSetVersion 1" would then hide the real cause.
    if (xml.hasError())
        error = xml.errorString();
    else if (!version)
        error = u"no AdiumSetVersion 1"_s;
    return icons;
}

QList<Parsed> parseInstantbird(const QByteArray &bytes, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // After an error the document is null, so the loop below runs over an empty array and the
    // result is an empty list with the error set.
    if (parseError.error != QJsonParseError::NoError)
        error = parseError.errorString();
    QList<Parsed> icons;
    // Missing keys give undefined values, which turn into an empty string, an empty array or
    // false, so an entry without "hidden" counts as shown.
    for (const QJsonValue &value : document.object().value(u"smileys"_s).toArray()) {
        const QJsonObject smiley = value.toObject();
        Parsed icon { smiley.value(u"filename"_s).toString(), {},
            smiley.value(u"hidden"_s).toBool() };
        for (const QJsonValue &code : smiley.value(u"textCodes"_s).toArray())
            icon.codes.append(code.toString());
        icons.append(icon);
    }
    return icons;
}

// Pidgin's rules: "\" makes the next character literal, "! " hides a line, a picture's
// codes may go on over several lines.
QList<Parsed> parsePidgin(const QByteArray &bytes, QString &error)
{
    QList<Parsed> icons;
    bool inDefault = false;
    QSet<QString> header;
    for (const QByteArray &raw : bytes.split('\n')) {
        // Measured on the raw bytes before decoding, because the limit is in bytes: a Cyrillic
        // letter takes two of them in UTF-8. Errors in this parser share one string, so the last
        // one found is the one reported.
        if (raw.size() > 254)
            error = u"a line Pidgin cuts: "_s + QString::fromUtf8(raw);
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(u'[')) {
            // Any other section heading ends the default section, and what follows it is then
            // checked as if it belonged to the header.
            inDefault = line == u"[default]";
            continue;
        }
        if (!inDefault) {
            if (line.contains(u'='))
                header.insert(line.section(u'=', 0, 0));
            if (line.contains(u'<') || line.contains(u'>'))
                error = u"markup in the header: "_s + line;
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        Parsed icon;
        QString rest = line;
        if (rest.startsWith(u"! "_s)) {
            icon.hidden = true;
            rest = rest.mid(2);
        }
        QStringList words { QString() };
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest[i] == u'\\' && i + 1 < rest.size())
                words.last() += rest[++i];
            else if (rest[i] == u' ')
                words.append(QString());
            else
                words.last() += rest[i];
        }
        // Two spaces in a row leave an empty word between them. These go before the first word is
        // taken as the file name.
        words.removeAll(QString());
        icon.file = words.takeFirst();
        icon.codes = words;
        // Joins a line to the one before it when picture and flag agree, undoing the splitting of
        // long lines. A hidden line for the same picture stays an entry of its own.
        if (!icons.isEmpty() && icons.last().file == icon.file
            && icons.last().hidden == icon.hidden)
            icons.last().codes += icon.codes;
        else
            icons.append(icon);
    }
    // The writer has to put all three keys in for the fixture's pack, whose name, author, version
    // and date are filled.
    for (const QString &key : { u"Name"_s, u"Description"_s, u"Author"_s }) {
        if (!header.contains(key))
            error = u"no "_s + key;
    }
    return icons;
}

QList<Parsed> parseTheme(const QString &format, const QString &dir, QString &error)
{
    // The format must be one that themeFormat knows, as the result is used unchecked; the round
    // trip verifies it before calling.
    const QByteArray bytes = fileBytes(dir + u'/' + themeFormat(format)->indexFile());
    if (format == u"kde")
        return parseXmlIcons(bytes, u"emoticon"_s, u"string"_s, true, error);
    if (format == u"psi")
        return parseXmlIcons(bytes, u"icon"_s, u"text"_s, false, error);
    if (format == u"adium")
        return parseAdium(bytes, error);
    if (format == u"instantbird")
        return parseInstantbird(bytes, error);
    // Whatever name was not matched above is read by Pidgin's rules.
    return parsePidgin(bytes, error);
}

// A pack that needs escaping in every format: "<", "&", "\", a quote, Cyrillic codes and a
// Cyrillic file name, a picture in a subfolder, a hidden entry and a pasted code that is not
// the first of its Smiles.
struct Fixture
{
    // Owns everything on disk. The folder goes when the fixture does, so the fixture has to
    // outlive each path taken from it.
    QTemporaryDir dir;
    SmilePack pack;
    QList<Parsed> expected; // as a format that holds the hidden flag writes the entries
    QList<QByteArray> pictures; // each entry's picture bytes

    Fixture()
    {
        const QString packDir = dir.filePath(u"pack"_s);
        // Three different pictures, so that comparing bytes tells which one ended up under which
        // name.
        copyPicture("smile.png", packDir + u"/img/smile.png"_s);
        copyPicture("wide.png", packDir + u"/Улыбка.png"_s);
        copyPicture("small.gif", packDir + u"/small.gif"_s);
        pack.PackDir = packDir + u'/';
        pack.PackFile = packDir + u"/test.asl"_s;
        pack.Name = u"Тест"_s;
        pack.Author = u"Автор"_s;
        pack.Date = u"05.03.24"_s;
        pack.Version = u"1.0"_s;
        pack.SelectionSize = u"25,25"_s;
        pack.ButtonSmiley = u":-)"_s;
        // Each entry has its own trap. The first pastes its last code and lies in a subfolder, the
        // second is hidden and pastes its second code, and the third has a quote in its pasted
        // code.
        pack.Items = {
            { u"img\\smile.png"_s, u"0"_s, u":) <& \\ :-)"_s, u":-)"_s },
            { u"Улыбка.png"_s, u"0"_s, u"привет ура"_s, u"ура"_s, true },
            { u"small.gif"_s, u"0"_s, u"\"q a>b"_s, u"\"q"_s },
        };
        pack.Count = 3;
        expected = {
            { u"smile.png"_s, { u":-)"_s, u":)"_s, u"<&"_s, u"\\"_s }, false },
            { u"Улыбка.png"_s, { u"ура"_s, u"привет"_s }, true },
            { u"small.gif"_s, { u"\"q"_s, u"a>b"_s }, false },
        };
        pictures = { fileBytes(picture("smile.png")), fileBytes(picture("wide.png")),
            fileBytes(picture("small.gif")) };
    }
};

// Looked for in the lines as the command-line tool prints them.
bool anyContains(const QList<ThemeWarning> &warnings, const QString &text)
{
    const QStringList lines = englishLines(warnings);
    return std::any_of(
        lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(text); });
}

} // namespace

// The class has no data members, so no test depends on another having run before it.
class TestThemeFormats : public QObject
{
    Q_OBJECT

private slots:
    void warningsInTheToolsWords_data();
    void warningsInTheToolsWords();
    void roundTrip_data();
    void roundTrip();
    void pidginLongLines();
    void importReadsWhatProgramsShip_data();
    void importReadsWhatProgramsShip();
    void brokenIndexIsRefused_data();
    void brokenIndexIsRefused();
    void oneDepthRuleForEveryReader_data();
    void oneDepthRuleForEveryReader();
    void pidginDescriptionReadsBack_data();
    void pidginDescriptionReadsBack();
    void failedExportKeepsTheFolder();
    void failedImportWritesNothing();
    void pictureSizes_data();
    void pictureSizes();
};

void TestThemeFormats::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("source"); // folder, archive, or in place (OUT beside the theme)
    QTest::addColumn<QString>("lostHeader");

    // Name is not in the list, because the theme folder's name carries it through.
    const QString folderOnly = u"header fields not kept: Author, Date, Version, ButtonSmiley"_s;
    // Five formats with two sources each make ten rows, and the row added after the loop is the
    // eleventh.
    for (const auto &[format, lost] : { std::pair { u"kde"_s, folderOnly },
             std::pair { u"pidgin"_s, QString() }, std::pair { u"adium"_s, folderOnly },
             std::pair { u"psi"_s, u"header fields not kept: ButtonSmiley"_s },
             std::pair { u"instantbird"_s, folderOnly } }) {
        for (const QString &source : { u"folder"_s, u"archive"_s })
            QTest::addRow("%s from %s", qPrintable(format), qPrintable(source))
                << format << source << lost;
    }
    QTest::newRow("kde in place") << u"kde"_s << u"in place"_s << folderOnly;
}

// Takes the fixture through the whole way: export, a check of the index with the parsers above,
// import, and a last read of the written pack from disk. Comparing the index before importing
// matters, since an error made alike in writing and reading would cancel out in the round trip
// alone.
void TestThemeFormats::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(QString, source);
    QFETCH(QString, lostHeader);
    const Fixture fixture;
    const ThemeFormat *theme = themeFormat(format);
    QVERIFY(theme);

    // The folder carries the theme's name where the index file has none.
    const QString folderName = format == u"adium" ? u"Тест.AdiumEmoticonset"_s : u"Тест"_s;
    const QString exportDir = fixture.dir.filePath(u"export/"_s + folderName);
    // Makes only the parent; the theme folder itself is left for the export to create.
    QVERIFY(QDir().mkpath(fixture.dir.filePath(u"export"_s)));
    const ExportResult exported = exportPack(fixture.pack, *theme, exportDir, source == u"archive");
    QVERIFY2(!exported.error, qPrintable(exported.error.description));

    // The index as the format's own kind of parser reads it, the pictures beside it.
    QString parseError;
    const QList<Parsed> parsed = parseTheme(format, exportDir, parseError);
    QVERIFY2(parseError.isEmpty(), qPrintable(parseError));
    // A copy, because a format without the hidden flag writes the second entry as a shown one. The
    // same list then serves as the measure for the import.
    QList<Parsed> expected = fixture.expected;
    if (!theme->holdsHidden())
        expected[1].hidden = false;
    QCOMPARE(parsed, expected);
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(fileBytes(exportDir + u'/' + expected[i].file), fixture.pictures[i]);

    // One line per kind of loss.
    QCOMPARE(anyContains(exported.warnings, u"hidden"_s), !theme->holdsHidden());
    // None of the formats in the table keeps SelectionSize, so this line is expected in every row.
    QCOMPARE(anyContains(exported.warnings, u"SelectionSize not kept"_s), true);
    QCOMPARE(anyContains(exported.warnings, u"header fields"_s), !lostHeader.isEmpty());
    if (!lostHeader.isEmpty())
        QVERIFY2(anyContains(exported.warnings, lostHeader),
            qPrintable(englishLines(exported.warnings).join(u'\n')));
    // Each entry's Value is "0", for which no loss may be reported.
    QCOMPARE(anyContains(exported.warnings, u"Value"_s), false);

    QString from = exportDir;
    QString out = fixture.dir.filePath(u"import/out.asl"_s);
    if (source == u"archive") {
        from = exportDir + u'.' + theme->archiveExtension();
        QCOMPARE(exported.written, QStringList({ exportDir + u'/' + theme->indexFile(), from }));
        // With the folder gone, the import can take its data only from the archive.
        QVERIFY(QDir(exportDir).removeRecursively());
    } else if (source == u"in place") {
        // The pack goes beside the theme folder, from where it can name the theme's pictures by a
        // relative path.
        out = fixture.dir.filePath(u"export/out.asl"_s);
    }
    QVERIFY(QDir().mkpath(QFileInfo(out).path()));
    const ImportResult imported = importTheme(from, out);
    QVERIFY2(!imported.error, qPrintable(imported.error.description));

    // Same pictures and codes, pasted code first, hidden kept where the format holds it; the
    // quoted code cannot stand in a pack and is named in a warning.
    const SmilePack &pack = imported.pack;
    QCOMPARE(pack.Count, 3);
    QCOMPARE(pack.Items.size(), 3);
    const QString picturesAt = source == u"in place" ? folderName : u"Тест"_s;
    for (qsizetype i = 0; i < 3; ++i) {
        const SmileItem &item = pack.Items[i];
        QStringList codes = expected[i].codes;
        // A quote would end the string in a pack file, so the import drops that code. The third
        // entry goes from "q and a>b to a>b alone, which thereby also becomes its pasted code.
        codes.removeAll(u"\"q"_s);
        QCOMPARE(item.Path, picturesAt + u'\\' + expected[i].file);
        QCOMPARE(
            fileBytes(pack.PackDir + QString(item.Path).replace(u'\\', u'/')), fixture.pictures[i]);
        QCOMPARE(item.Smiles, codes.join(u' '));
        QCOMPARE(item.PasteSmile, codes.first());
        QCOMPARE(item.Value, u"0"_s);
        QCOMPARE(item.Hidden, expected[i].hidden);
    }
    QVERIFY(anyContains(imported.warnings, u"\"q"_s));
    QCOMPARE(pack.Name, u"Тест"_s);
    // Only these two indexes have room for author, version and date.
    const bool header = format == u"pidgin" || format == u"psi";
    QCOMPARE(pack.Author, header ? u"Автор"_s : QString());
    QCOMPARE(pack.Version, header ? u"1.0"_s : QString());
    // Psi's index holds the date in ISO form, so 05.03.24 goes out as 2024-03-05 and has to come
    // back as it was.
    QCOMPARE(pack.Date, header ? u"05.03.24"_s : QString());
    // Not the fixture's 25,25, which the export could not keep: the import sets 30,20, the size of
    // wide.png.
    QCOMPARE(pack.SelectionSize, u"30,20"_s);
    // Comes back even where the export reported it lost; it is also the first entry's pasted code.
    QCOMPARE(pack.ButtonSmiley, u":-)"_s);
    QVERIFY(!pack.source);
    if (source == u"in place") {
        // Nothing copied: the pack names the theme's own pictures.
        QStringList expectedFiles { u"out.asl"_s, folderName + u'/' };
        for (const Parsed &icon : expected)
            expectedFiles.append(folderName + u'/' + icon.file);
        expectedFiles.append(folderName + u"/emoticons.xml"_s);
        // The comparison is by position, so the list put together by hand has to be sorted.
        expectedFiles.sort();
        QCOMPARE(filesBelow(QFileInfo(out).path()), expectedFiles);
    }

    // The pack on disk reads back as the pack returned, a hidden entry as a Smiley* line.
    SmilePack reread;
    reread.PackFile = out;
    // LoadPack takes the path from PackFile, which therefore has to be set first.
    QVERIFY(!LoadPack(reread).error);
    QCOMPARE(reread.Count, pack.Count);
    for (qsizetype i = 0; i < 3; ++i) {
        QCOMPARE(reread.Items[i].Path, pack.Items[i].Path);
        QCOMPARE(reread.Items[i].Smiles, pack.Items[i].Smiles);
        QCOMPARE(reread.Items[i].PasteSmile, pack.Items[i].PasteSmile);
        QCOMPARE(reread.Items[i].Hidden, expected[i].hidden);
    }
    // Counts lines in the file itself: the one hidden entry gives one such line, and a format that
    // lost the flag gives none.
    QCOMPARE(fileBytes(out).count("\r\nSmiley* = \""), theme->holdsHidden() ? 1 : 0);
    QCOMPARE(reread.Name, pack.Name);
    QCOMPARE(reread.SelectionSize, pack.SelectionSize);
}

// Forty codes of eight characters, each with a space, make 360 bytes, past the 254 that the parser
// above allows for a line. The writer has to spread them over several lines, and both readers have
// to join them again.
void TestThemeFormats::pidginLongLines()
{
    Fixture fixture;
    QStringList codes;
    for (int i = 0; i < 40; ++i)
        codes.append(u":code%1:"_s.arg(i, 2, 10, QChar(u'0')));
    // 70 bytes in one word cannot be split over lines. The code is still written in full, and the
    // warning has to name it.
    const QString tooLong = QString(70, u'x');
    codes.append(tooLong);
    fixture.pack.Items[0].Smiles = codes.join(u' ');
    fixture.pack.Items[0].PasteSmile = codes.first();

    const QString dir = fixture.dir.filePath(u"Long"_s);
    const ExportResult exported = exportPack(fixture.pack, *themeFormat(u"pidgin"), dir, false);
    QVERIFY(!exported.error);
    QVERIFY(anyContains(exported.warnings, tooLong));

    QString error;
    const QList<Parsed> parsed = parsePidgin(fileBytes(dir + u"/theme"_s), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(parsed.first().codes, codes);
    // The picture's name more than once proves that the codes were split, which the parser's
    // joined list alone would not show.
    QVERIFY(fileBytes(dir + u"/theme"_s).count("smile.png ") > 1);

    const ImportResult imported = importTheme(dir, fixture.dir.filePath(u"back.asl"_s));
    QVERIFY(!imported.error);
    QCOMPARE(imported.pack.Items.first().Smiles, codes.join(u' '));
}

void TestThemeFormats::importReadsWhatProgramsShip_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name"); // of the pack
    QTest::addColumn<QStringList>("smiles"); // Smiles of each entry, " | hidden" when hidden
    QTest::addColumn<QString>("warning"); // a warning that must be there, or none at all

    // The index says "smile" and the folder holds smile.png. The line breaks and spaces between
    // elements must not end the list early.
    QTest::newRow("kde: file without extension, text between elements, version")
        << u"Шарики"_s << u"emoticons.xml"_s
        << QByteArray("<?xml version=\"1.0\"?>\n<messaging-emoticon-map version=\"0.1\">\n"
                      " <emoticon file=\"smile\">\n  <string>:-)</string> <string>:)</string>\n"
                      " </emoticon>\n</messaging-emoticon-map>\n")
        << u"Шарики"_s << QStringList { u":-) :)"_s } << QString();
    // Mixes what hand-written themes contain: CRLF line ends, a key in lower case, two spaces, a
    // tab. The doubled backslash in the index gives a code with one. The escaped space gives the
    // code "a b", which is missing from the expected list because spaces separate the codes in a
    // pack.
    QTest::newRow("pidgin: escapes, hidden line, codes over two lines, only [default]")
        << u"p"_s << u"theme"_s
        << QByteArray("name=Demo\r\nDescription=Something else\r\nAuthor=A\r\n"
                      "\r\n# comment\r\n[default]\r\nsmile.png  :-)\t:\\\\ a\\ b\r\n"
                      "smile.png ;)\r\n! small.gif :x-\r\n[XMPP]\r\nwide.png :D\r\n")
        << u"Demo"_s << QStringList { u":-) :\\ ;)"_s, u":x- | hidden"_s }
        << u"only [default] read; not read: [XMPP]"_s;
    // The sound object comes first and has to be passed over for the picture. The bytes in the
    // first text are U+263A and U+FE0F in UTF-8. A code used by two icons stays in both, and the
    // icon whose picture is absent is left out with a warning.
    QTest::newRow("psi: several objects and authors, emoji codes, code given twice")
        << u"psi"_s << u"icondef.xml"_s
        << QByteArray("<icondef><meta><name>Emo</name><author>A</author><author>B</author>"
                      "<creation>2024-03-05T10:00</creation></meta>"
                      "<icon><text xml:lang='en'>\xe2\x98\xba\xef\xb8\x8f</text><text>:)</text>"
                      "<object mime='audio/x-wav'>s.wav</object>"
                      "<object mime='image/png'>smile.png</object></icon>"
                      "<icon><text>:)</text><object mime='image/png'>wide.png</object></icon>"
                      "<icon><text>:(</text><object mime='image/png'>gone.png</object></icon>"
                      "</icondef>")
        << u"Emo"_s << QStringList { u"\u263a\ufe0f :)"_s, u":)"_s } << u"gone.png"_s;
    // Within one entry the second ":)" is dropped. "a b" holds a space and cannot be a code in a
    // pack, so it is left out and named.
    QTest::newRow("instantbird: empty code and later duplicate")
        << u"ib"_s << u"theme.js"_s
        << QByteArray("{\"smileys\":[{\"filename\":\"smile.png\",\"textCodes\":[\":)\",\"\","
                      "\":)\"]},{\"filename\":\"small.gif\",\"textCodes\":[\"a b\",\";)\"],"
                      "\"hidden\":true}]}")
        << u"ib"_s << QStringList { u":)"_s, u";) | hidden"_s } << u"a b"_s;
    // The folder's ending is not part of the name: Faces.AdiumEmoticonset gives Faces.
    QTest::newRow("adium: set name from the folder, names with spaces and quotes")
        << u"Faces.AdiumEmoticonset"_s << u"Emoticons.plist"_s
        << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                      "<key>AdiumSetVersion</key><integer>1</integer><key>Emoticons</key><dict>"
                      "<key>Don't Tell Anyone.png</key><dict><key>Equivalents</key><array>"
                      "<string>:-X</string></array><key>Name</key><string>Secret</string></dict>"
                      "</dict></dict></plist>")
        << u"Faces"_s << QStringList { u":-X"_s } << QString();
    // The empty element ends at once, and that end must not be taken for the end of the map.
    QTest::newRow("kde: another element before the emoticons")
        << u"k"_s << u"emoticons.xml"_s
        << QByteArray("<messaging-emoticon-map><author/>"
                      "<emoticon file=\"smile.png\"><string>:)</string></emoticon>"
                      "<emoticon file=\"wide.png\"><string>:D</string></emoticon>"
                      "</messaging-emoticon-map>")
        << u"k"_s << QStringList { u":)"_s, u":D"_s } << QString();
    // WIDE has to find wide.png and Small has to find small.gif, on file systems that tell letter
    // case apart as well.
    QTest::newRow("kde: files without extension in other letter case")
        << u"k2"_s << u"emoticons.xml"_s
        << QByteArray("<messaging-emoticon-map><emoticon file=\"WIDE\"><string>:D</string>"
                      "</emoticon><emoticon file=\"Small\"><string>:)</string></emoticon>"
                      "</messaging-emoticon-map>")
        << u"k2"_s << QStringList { u":D"_s, u":)"_s } << QString();
    // The flag belongs to an entry, not to a picture, so one file gives two entries here.
    QTest::newRow("pidgin: one picture shown and hidden")
        << u"p"_s << u"theme"_s << QByteArray("Name=P\n[default]\nsmile.png :)\n! smile.png :x\n")
        << u"P"_s << QStringList { u":)"_s, u":x | hidden"_s } << QString();
    // A description that only repeats the name loses nothing, so no warning is expected.
    QTest::newRow("psi: a description that is the name")
        << u"psi"_s << u"icondef.xml"_s
        << QByteArray("<icondef><meta><name>Emo</name><description>Emo</description></meta>"
                      "<icon><text>:)</text><object mime='image/png'>smile.png</object></icon>"
                      "</icondef>")
        << u"Emo"_s << QStringList { u":)"_s } << QString();
    QTest::newRow("pidgin: [Default] in other letter case")
        << u"p"_s << u"theme"_s << QByteArray("Name=P\n[Default]\nsmile.png :)\n") << u"P"_s
        << QStringList { u":)"_s } << QString();
    // Only "!" followed by a space hides a line; here the mark is the first letter of the file
    // name !x.png.
    QTest::newRow("pidgin: \"!\" without a space begins a file name, shown")
        << u"p"_s << u"theme"_s << QByteArray("Name=P\n[default]\n!x.png :)\n") << u"P"_s
        << QStringList { u":)"_s } << QString();
    // Sections are listed in the order they first appear, [MSN] included though it is empty, and
    // [XMPP] once for its two headings.
    QTest::newRow("pidgin: a section given twice is named once")
        << u"p"_s << u"theme"_s
        << QByteArray("Name=P\n[AIM]\nwide.png :a\n[default]\nsmile.png :)\n[XMPP]\n"
                      "wide.png :D\n[XMPP]\nwide.png :E\n[MSN]\n")
        << u"P"_s << QStringList { u":)"_s } << u"not read: [AIM], [XMPP], [MSN]"_s;
    QTest::newRow("instantbird: one empty code")
        << u"ib"_s << u"theme.js"_s
        << QByteArray("{\"smileys\":[{\"filename\":\"smile.png\",\"textCodes\":[\":)\",\"\"]}]}")
        << u"ib"_s << QStringList { u":)"_s } << u"1 empty codes left out"_s;
    // Each theme folder holds old.png, a link into the folder beside it that shares its name's
    // beginning: outside the theme.
    QTest::newRow("pidgin: a link into a folder beside the theme's")
        << u"p"_s << u"theme"_s << QByteArray("Name=P\n[default]\nsmile.png :)\nold.png :o\n")
        << u"P"_s << QStringList { u":)"_s } << u"old.png"_s;
}

// Writes the row's index into a folder that holds the same set of pictures for all rows, imports
// it, and judges the pack as read back from disk.
void TestThemeFormats::importReadsWhatProgramsShip()
{
    QFETCH(QString, folder);
    QFETCH(QString, index);
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QStringList, smiles);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    const QString theme = dir.filePath(u"themes/"_s + folder);
    QVERIFY(writeBytes(theme + u'/' + index, text));
    QVERIFY(copyPicture("smile.png", theme + u"/smile.png"_s));
    QVERIFY(copyPicture("wide.png", theme + u"/wide.png"_s));
    QVERIFY(copyPicture("small.gif", theme + u"/small.gif"_s));
    QVERIFY(copyPicture("small.gif", theme + u"/Don't Tell Anyone.png"_s));
    QVERIFY(copyPicture("small.gif", theme + u"/!x.png"_s));
    QVERIFY(copyPicture("smile.png", theme + u"-old/old.png"_s));
    // The target's path begins with the theme's own path as text, "p-old" after "p". A test for
    // "inside the theme" that compares beginnings without the separator would let it in.
    QVERIFY(QFile::link(theme + u"-old/old.png"_s, theme + u"/old.png"_s));

    const ImportResult imported = importTheme(theme, dir.filePath(u"pack.asl"_s));
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QCOMPARE(imported.pack.Name, name);
    // As the written file reads back, so that a flag lost on the way to disk shows.
    SmilePack written;
    written.PackFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(!LoadPack(written).error);
    QCOMPARE(written.Items.size(), imported.pack.Items.size());
    QStringList got;
    for (const SmileItem &item : std::as_const(written.Items)) {
        got.append(item.Smiles + (item.Hidden ? u" | hidden"_s : QString()));
        QCOMPARE(item.PasteSmile, item.Smiles.section(u' ', 0, 0));
        QVERIFY2(QFileInfo(dir.filePath(QString(item.Path).replace(u'\\', u'/'))).isFile(),
            qPrintable(item.Path));
    }
    QCOMPARE(got, smiles);
    // An empty column is a strict demand: no warning of any kind, not merely none that was
    // expected.
    if (warning.isEmpty())
        QCOMPARE(englishLines(imported.warnings), QStringList());
    else
        QVERIFY2(anyContains(imported.warnings, warning),
            qPrintable(englishLines(imported.warnings).join(u'\n')));
}

void TestThemeFormats::brokenIndexIsRefused_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("kde: unclosed")
        << u"emoticons.xml"_s << QByteArray("<messaging-emoticon-map><emoticon file='a'>");
    QTest::newRow("kde: other root") << u"emoticons.xml"_s << QByteArray("<html/>");
    // A section for one protocol does not stand in for the default one.
    QTest::newRow("pidgin: no [default]") << u"theme"_s << QByteArray("Name=A\n[XMPP]\na.png :)\n");
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so decoding has to fail and not put in
    // replacement characters.
    QTest::newRow("pidgin: not UTF-8") << u"theme"_s << QByteArray("Name=\xff\xfe\n[default]\n");
    // A hundred thousand elements are opened and none is closed. A reader that called itself for
    // every level could use up the stack before it noticed the missing ends.
    QTest::newRow("adium: nested past any set")
        << u"Emoticons.plist"_s
        << "<plist><dict><key>Emoticons</key>" + QByteArray("<array>").repeated(100000);
    QTest::newRow("psi: not XML") << u"icondef.xml"_s << QByteArray("icondef");
    // A JavaScript engine would accept the bare key and the single quotes, but JSON does not.
    QTest::newRow("instantbird: not strict JSON")
        << u"theme.js"_s << QByteArray("{smileys: [{'filename': 'a.png'}]}");
}

// Beyond the error itself, the message has to be one filled line and the output folder has to stay
// empty, so no half-written pack is left.
void TestThemeFormats::brokenIndexIsRefused()
{
    QFETCH(QString, index);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(u"theme/"_s + index), text));
    QVERIFY(QDir().mkpath(dir.filePath(u"out"_s)));
    const ImportResult imported
        = importTheme(dir.filePath(u"theme"_s), dir.filePath(u"out/pack.asl"_s));
    QVERIFY(imported.error);
    QVERIFY(!imported.error.description.isEmpty());
    QVERIFY(!imported.error.description.contains(u'\n'));
    QCOMPARE(filesBelow(dir.filePath(u"out"_s)), QStringList());
}

// An index of one entry whose deepest element or value lies at depth, the root being 1: a
// nest of elements the reader does not know, or, in the text of a code, of markup.
QByteArray indexNesting(const QString &format, int depth, bool inCode)
{
    // Opens all levels, then closes them, so the result is well formed at any depth. A depth
    // smaller than the levels already there gives a negative count, which becomes zero.
    const auto nest = [](int levels, const QByteArray &open, const QByteArray &close) {
        return open.repeated(std::max(levels, 0)) + close.repeated(std::max(levels, 0));
    };
    if (format == u"kde") {
        // The map is level 1, the emoticon 2 and the string 3, so a depth of 200 needs 197 nested
        // elements inside the code.
        const QByteArray code = inCode ? nest(depth - 3, "<b>", "</b>") : QByteArray();
        return "<messaging-emoticon-map><emoticon file=\"smile.png\"><string>:)" + code
            + "</string></emoticon>" + (inCode ? QByteArray() : nest(depth - 1, "<x>", "</x>"))
            + "</messaging-emoticon-map>";
    }
    if (format == u"psi") {
        // The same count as above: icondef 1, icon 2, text 3.
        const QByteArray code = inCode ? nest(depth - 3, "<b>", "</b>") : QByteArray();
        return "<icondef><icon><text>:)" + code
            + "</text><object mime='image/png'>smile.png</object></icon>"
            + (inCode ? QByteArray() : nest(depth - 1, "<x>", "</x>")) + "</icondef>";
    }
    if (format == u"adium") {
        // plist 1, its dict 2, Emoticons 3, the entry 4, Equivalents 5, a code 6.
        const QByteArray code = inCode ? nest(depth - 6, "<b>", "</b>") : QByteArray();
        // Outside the code, the nest is the value of an extra key in the top dict, which is level
        // 2, hence depth - 2.
        return "<plist><dict><key>Emoticons</key><dict><key>smile.png</key><dict>"
               "<key>Equivalents</key><array><string>:)"
            + code + "</string></array></dict></dict>"
            + (inCode ? QByteArray() : "<key>x</key>" + nest(depth - 2, "<array>", "</array>"))
            + "</dict></plist>";
    }
    // The servers' indexes: the top object is level 1, the nest beside the emoji (Mattermost's
    // own "smile" would be skipped).
    if (format == u"misskey")
        return "{\"metaVersion\":2,\"emojis\":[{\"fileName\":\"smile.png\",\"downloaded\":true,"
               "\"emoji\":{\"name\":\"smile\"}}],\"x\":"
            + nest(depth - 1, "[", "]") + "}";
    if (format == u"pleroma")
        return "{\"files\":{\"smile\":\"smile.png\"},\"x\":" + nest(depth - 1, "[", "]") + "}";
    // Each line is a JSON document of its own, so the levels are counted from the second line's
    // object.
    if (format == u"mattermost")
        return "{\"type\":\"version\",\"version\":1}\n"
               "{\"type\":\"emoji\",\"emoji\":{\"name\":\"our_smile\",\"image\":\"emoji/"
               "smile.png\"},"
               "\"x\":"
            + nest(depth - 1, "[", "]") + "}\n";
    // instantbird: the object 1, smileys 2, the entry 3, textCodes 4, a code 5.
    return "{\"smileys\":[{\"filename\":\"smile.png\",\"textCodes\":[\":)\"]}],\"x\":"
        + nest(depth - 1, "[", "]") + "}";
}

// Every reader refuses an index nested deeper than the one limit, wherever the nest lies, and
// reads one that reaches it.
void TestThemeFormats::oneDepthRuleForEveryReader_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("inCode");
    QTest::addColumn<bool>("read");

    for (const QString &format : { u"kde"_s, u"psi"_s, u"adium"_s, u"instantbird"_s, u"misskey"_s,
             u"pleroma"_s, u"mattermost"_s }) {
        const bool json = format != u"kde" && format != u"psi" && format != u"adium";
        for (const bool inCode : { false, true }) {
            if (inCode && json)
                continue; // a JSON code is a string: nothing nests inside it
            const char *where = inCode ? "in a code" : "beside the entries";
            // The pair at the limit and one above it fixes the exact boundary. 200 is plainly too
            // deep, and 100,000 would show a reader that only finds out after recursing.
            QTest::addRow("%s: %d levels %s", qPrintable(format), MaxIndexDepth, where)
                << format << MaxIndexDepth << inCode << true;
            QTest::addRow("%s: %d levels %s", qPrintable(format), MaxIndexDepth + 1, where)
                << format << MaxIndexDepth + 1 << inCode << false;
            QTest::addRow("%s: 200 levels %s", qPrintable(format), where)
                << format << 200 << inCode << false;
            QTest::addRow("%s: 100,000 levels %s", qPrintable(format), where)
                << format << 100000 << inCode << false;
        }
    }
}

// Calls read on bytes in memory, so no picture has to exist and nothing but the index can be the
// cause of a refusal.
void TestThemeFormats::oneDepthRuleForEveryReader()
{
    QFETCH(QString, format);
    QFETCH(int, depth);
    QFETCH(bool, inCode);
    QFETCH(bool, read);

    const ThemeFormat *reader = themeFormat(format);
    QVERIFY(reader);
    Theme theme;
    QString error;
    const bool ok = reader->read(indexNesting(format, depth, inCode), theme, error);
    QVERIFY2(ok == read, qPrintable(error));
    if (read) {
        QCOMPARE(theme.entries.size(), 1);
        // The servers' emoji come back by their names, the older themes by their codes.
        const QString name = theme.entries.first().name;
        // An entry with the name "smile" is expected to have the code ":smile:"; one without a
        // name keeps the ":)" of its index.
        const QString code = name.isEmpty() ? u":)"_s : u':' + name + u':';
        QCOMPARE(theme.entries.first().codes.value(0), code);
    } else {
        // The wording is checked as well, since a syntax error or a missing entry would also make
        // read fail.
        QVERIFY2(error.contains(u"nested too deep: more than %1 levels"_s.arg(MaxIndexDepth)),
            qPrintable(error));
    }
}

// The version and the date the export puts into Pidgin's Description come back as they were.
void TestThemeFormats::pidginDescriptionReadsBack_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("date");

    QTest::newRow("both") << u"1.0"_s << u"05.03.24"_s;
    // Version and date share one line of text, so a reader that split it at the first space would
    // return "1.0" and put "beta" elsewhere.
    QTest::newRow("a version with a space") << u"1.0 beta"_s << u"05.03.24"_s;
    QTest::newRow("a version with a space, no date") << u"1.0 beta 2"_s << QString();
    QTest::newRow("a date with spaces") << u"2"_s << u"5 March 2024"_s;
    // With one of the two absent, the other must come back in its own field and not in its
    // neighbour's.
    QTest::newRow("only a date") << QString() << u"05.03.24"_s;
    QTest::newRow("only a version") << u"v3"_s << QString();
}

void TestThemeFormats::pidginDescriptionReadsBack()
{
    QFETCH(QString, version);
    QFETCH(QString, date);

    const ThemeFormat *pidgin = themeFormat(u"pidgin");
    QVERIFY(pidgin);
    Theme theme;
    theme.name = u"Лица и смайлы"_s;
    theme.version = version;
    theme.date = date;
    ThemeEntry smile;
    smile.file = u"smile.png"_s;
    smile.codes = { u":)"_s };
    theme.entries = { smile };
    QList<ThemeWarning> warnings;
    const QByteArray index = pidgin->write(theme, warnings);

    Theme back;
    QString error;
    QVERIFY2(pidgin->read(index, back, error), qPrintable(error));
    QCOMPARE(back.name, theme.name);
    QCOMPARE(back.version, version);
    QCOMPARE(back.date, date);
    // The description consists of nothing but version and date, so reading it must leave no
    // remainder to report.
    QCOMPARE(englishLines(back.readNotes), QStringList());
}

void TestThemeFormats::failedExportKeepsTheFolder()
{
    // A folder stands where a picture goes: the export fails after the index was put in place,
    // and the old index must come back.
    const Fixture fixture;
    const QString dir = fixture.dir.filePath(u"Theme"_s);
    QVERIFY(writeBytes(dir + u"/emoticons.xml"_s, "old"));
    // This name belongs to the last of the three entries, and a file cannot take the place of a
    // folder.
    QVERIFY(QDir().mkpath(dir + u"/small.gif"_s));
    const ExportResult exported = exportPack(fixture.pack, *themeFormat(u"kde"), dir, true);
    QVERIFY(exported.error);
    QCOMPARE(exported.written, QStringList());
    // Lists the fixture's whole folder, not just the theme, so a stray archive or temporary file
    // beside it shows too. The source pack is then taken out of the list.
    QStringList left = filesBelow(fixture.dir.path());
    left.removeIf([](const QString &f) { return f.startsWith(u"pack/"_s); });
    QCOMPARE(left, QStringList({ u"Theme/"_s, u"Theme/emoticons.xml"_s, u"Theme/small.gif/"_s }));
    QCOMPARE(fileBytes(dir + u"/emoticons.xml"_s), QByteArray("old"));

    // A name no format has finds none, and the callers refuse it before anything is written
    // (the tool's test runs that refusal).
    QCOMPARE(themeFormat(u"msn"), nullptr);
    // Compares the beginning only, so that further formats may follow these five.
    QVERIFY(themeFormatNames().startsWith(u"kde, pidgin, adium, psi, instantbird"_s));
}

void TestThemeFormats::failedImportWritesNothing()
{
    const Fixture fixture;
    const QString theme = fixture.dir.filePath(u"Тест"_s);
    QVERIFY(!exportPack(fixture.pack, *themeFormat(u"instantbird"), theme, false).error);
    const QString out = fixture.dir.filePath(u"out"_s);
    // A link stands where the pack is to be written, and is never replaced: the pictures
    // moved in already go again.
    QVERIFY(QDir().mkpath(out));
    // Writing through this link would appear to succeed and leave nothing behind, so only a
    // refusal gives the error expected below.
    QVERIFY(QFile::link(u"/dev/null"_s, out + u"/pack.asl"_s));
    const ImportResult imported = importTheme(theme, out + u"/pack.asl"_s);
    QVERIFY(imported.error);
    QCOMPARE(imported.error.number, ErrorNumber::FileAccess);
    // Hidden lists temporary files whose names begin with a dot, and System is needed for the
    // link, whose target is a device and not a plain file.
    QCOMPARE(
        QDir(out).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"pack.asl"_s });
    QCOMPARE(QFileInfo(out + u"/pack.asl"_s).symLinkTarget(), u"/dev/null"_s);
}

void TestThemeFormats::pictureSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    QTest::newRow("png") << fileBytes(picture("wide.png")) << QSize(30, 20);
    QTest::newRow("gif") << fileBytes(picture("small.gif")) << QSize(16, 16);
    QByteArray gif87 = fileBytes(picture("small.gif"));
    // Both versions of the signature are six bytes long, so the size stays at the same place.
    gif87.replace(0, 6, "GIF87a");
    QTest::newRow("gif87a") << gif87 << QSize(16, 16);
    QByteArray bmp("BM");
    // Together with "BM" this fills the 14 bytes of the file header, after which the picture's own
    // header begins.
    bmp += QByteArray(12, '\0');
    bmp += QByteArray::fromHex("28000000"); // the header's size
    bmp += QByteArray::fromHex("28000000"); // width 40
    bmp += QByteArray::fromHex("f6ffffff"); // height -10: a top-down picture
    // The sign of the height tells only the order of the rows, so -10 is reported as 10. The data
    // ends right after the height, which has to be enough.
    QTest::newRow("bmp") << bmp << QSize(40, 10);
    // The APP0 segment gives its length as 0x0010 and has to be stepped over. In the frame the
    // height comes before the width: 0x0014 is 20 and 0x001e is 30.
    QTest::newRow("jpeg past an APP0 segment") << QByteArray::fromHex(
        "ffd8ffe000104a46494600010100000100010000"
        "ffc0001108001400"
        "1e03012200021101031101") << QSize(30, 20);
    // The marker ffc4 lies among the frame markers by number but holds Huffman tables. A reader
    // that took the whole range for frames would look for the size there.
    QTest::newRow("jpeg with its tables before the frame") << QByteArray::fromHex(
        "ffd8ffdb00040000ffc400040000"
        "ffc0001108001400"
        "1e03012200021101031101") << QSize(30, 20);
    // The segment announces 16 bytes and the data stops, so the result is an invalid size.
    QTest::newRow("truncated jpeg") << QByteArray::fromHex("ffd8ffe00010") << QSize();
    QTest::newRow("not a picture") << QByteArray("GIF8") << QSize();
}

void TestThemeFormats::pictureSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    // The file has no ending, so the kind of picture can be told only from its bytes.
    QVERIFY(writeBytes(dir.filePath(u"p"_s), bytes));
    QCOMPARE(pictureSize(dir.filePath(u"p"_s)), size);
}

void TestThemeFormats::warningsInTheToolsWords_data()
{
    using Kind = ThemeWarning::Kind;
    QTest::addColumn<ThemeWarning>("warning");
    QTest::addColumn<QString>("line");
    const QStringList seven = { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s };
    // The total is passed as a value of its own, and the names are cut after the fifth: seven
    // names give five and "2 more".
    QTest::newRow("names past five are counted")
        << ThemeWarning::listing(Kind::PicturesMissing, u"kde", { u"7"_s }, seven)
        << u"kde: 7 entries left out, their pictures are missing: a, b, c, d, e and 2 more"_s;
    // Filling in the values one after another would replace the %2 inside the first value with the
    // second one. All of them have to be put in at once.
    QTest::newRow("a value holding a place marker stays as it is")
        << ThemeWarning { Kind::VersionSpaces, u"psi"_s, { u"1 %2"_s, u"1-%2"_s } }
        << u"psi: the version holds no spaces: \"1 %2\" written as \"1-%2\""_s;
    QTest::newRow("the field as the format names it") << ThemeWarning { Kind::DescriptionNotKept,
        u"psi"_s, { u"description"_s, u"x"_s } } << u"psi: description not kept: x"_s;
    QTest::newRow("no values") << ThemeWarning { Kind::SelectionSizeNotKept, u"kde"_s, {} }
                               << u"kde: SelectionSize not kept"_s;
}

void TestThemeFormats::warningsInTheToolsWords()
{
    QFETCH(ThemeWarning, warning);
    QFETCH(QString, line);
    QCOMPARE(englishLines({ warning }), QStringList { line });
}

QTEST_GUILESS_MAIN(TestThemeFormats)
#include "tst_themeformats.moc"
