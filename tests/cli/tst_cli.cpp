// SPDX-License-Identifier: GPL-3.0-or-later
#include "testhelpers.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Result = ToolRun;

// CLI_FIXTURES is a string literal set by the build, joined with the slash at compile time. The
// name may hold a subfolder, as in "check/img/Cool.PNG".
QString fixture(const QString &name)
{
    return QStringLiteral(CLI_FIXTURES "/") + name;
}

// The size test refuses a lone line break, which passes the first two. Text without a final break,
// or with a second line, fails as well.
bool isOneLine(const QByteArray &text)
{
    return text.endsWith('\n') && text.count('\n') == 1 && text.size() > 1;
}

// Text that does not parse, or whose top level is no object, gives an empty object without an
// error; dump() guards against that for its expected values.
QJsonObject parseObject(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// What dump prints for a pack file in Windows-1251 with the given header, entries and rows.
QJsonObject dumped(const char *header, const char *entries, const char *rows,
    const char *encoding = "windows-1251")
{
    // Pastes the pieces together as JSON text, so header, entries and rows must each be valid JSON
    // by themselves. leftOut is fixed at 0, so this fits only packs within the entry limit.
    return parseObject(QByteArray("{\"encoding\":\"") + encoding + "\",\"header\":" + header
        + ",\"entries\":" + entries + ",\"rows\":" + rows + ",\"leftOut\":0}");
}

QByteArray crlf(const char *line)
{
    return QByteArray(line) + "\r\n";
}

QByteArray encoded(QStringEncoder::Encoding encoding, const QString &text, bool mark)
{
    // Without the flag no byte order mark is written, which lets dump_data tell "utf-8" from
    // "utf-8-bom".
    QStringEncoder encoder(
        encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

// The lines a fresh pack writes before its entries.
const QByteArray emptyHeader = "Name = \"\"\r\nAuthor = \"\"\r\nDate = \"\"\r\nVersion = \"\"\r\n"
                               "SelectionSize = \r\nButtonSmiley = \"\"\r\n\r\n\r\n";

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray bytes;
    // Sets the room aside once: 32,770 copies of the 33 bytes of entryLine come to 1,081,410
    // bytes.
    bytes.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

// Every copy has the same code. That suits dump and resave, but check reports repeated codes, so
// its test of the limit builds its own lines.
const QByteArray entryLine = "Smiley = \"a.gif\", 0, \":)\", \":)\"\r\n";

} // namespace

// Each test runs the tool through runTool and judges it by exit code, standard output, standard
// error and the files it leaves. The exit codes agree across the tests: 0 for success, 1 when
// check has findings, 2 when a command is refused or a file cannot be read. Packs are written to a
// temporary folder, apart from the fixtures, which are only read.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void helpAndVersion();
    void failures_data();
    void failures();
    void build_data();
    void build();
    void dump_data();
    void dump();
    void dumpLeavesOutPastTheLimit();
    void check_data();
    void check();
    void checkCountsEntriesPastTheLimit();
    void resave_data();
    void resave();
    void set_data();
    void set();
    void setToOut();
    void render_data();
    void render();
    void headerOnlyPack_data();
    void headerOnlyPack();
};

void TestCli::helpAndVersion()
{
    const Result help = runTool({ u"--help"_s });
    QCOMPARE(help.exitCode, 0);
    // Looks for the usage of each command only, so the text around it is free to change.
    for (const char *command :
        { "dump PACK", "build JSON OUT", "check PACK...", "resave PACK [-o OUT]",
            "set PACK [-o OUT] ASSIGNMENT...", "render PACK MESSAGE [--strict]" })
        QVERIFY2(help.out.contains(command), command);

    const Result version = runTool({ u"--version"_s });
    QCOMPARE(version.exitCode, 0);
    // Compared whole, line break included. GRINWRIGHT_VERSION must be a string literal to be
    // joined with its neighbours here.
    QCOMPARE(version.out, QByteArray("grinwright-pack " GRINWRIGHT_VERSION "\n"));
}

void TestCli::failures_data()
{
    QTest::addColumn<QStringList>("arguments"); // %T is the temporary folder
    QTest::addColumn<QByteArray>("json"); // written to %T/in.json when not empty

    // The arguments shared by the rows that differ only in their JSON.
    const QStringList build = { u"build"_s, u"%T/in.json"_s, u"%T/out.asl"_s };
    QTest::newRow("no command") << QStringList() << QByteArray();
    QTest::newRow("unknown command") << QStringList { u"frob"_s } << QByteArray();
    QTest::newRow("unknown option")
        << QStringList { u"dump"_s, u"--frob"_s, u"x"_s } << QByteArray();
    QTest::newRow("dump without PACK") << QStringList { u"dump"_s } << QByteArray();
    // An option that other commands know is refused where it has no meaning, not passed over.
    QTest::newRow("-o outside resave") << QStringList { u"dump"_s, QStringLiteral(EXAMPLE_PACK),
        u"-o"_s, u"%T/out.asl"_s } << QByteArray();
    QTest::newRow("set without an assignment")
        << QStringList { u"set"_s, QStringLiteral(EXAMPLE_PACK), u"-o"_s, u"%T/out.asl"_s }
        << QByteArray();
    QTest::newRow("--hidden outside sheet")
        << QStringList { u"dump"_s, QStringLiteral(EXAMPLE_PACK), u"--hidden"_s } << QByteArray();
    QTest::newRow("dump of a missing file")
        << QStringList { u"dump"_s, u"%T/missing.asl"_s } << QByteArray();
    // %T alone is the temporary folder, which exists but cannot be read as a pack.
    QTest::newRow("dump of a folder") << QStringList { u"dump"_s, u"%T"_s } << QByteArray();
    QTest::newRow("check of a missing file")
        << QStringList { u"check"_s, u"%T/missing.asl"_s } << QByteArray();
    QTest::newRow("resave of a missing file") << QStringList { u"resave"_s, u"%T/missing.asl"_s,
        u"-o"_s, u"%T/out.asl"_s } << QByteArray();
    QTest::newRow("render without MESSAGE")
        << QStringList { u"render"_s, QStringLiteral(EXAMPLE_PACK) } << QByteArray();
    QTest::newRow("render of a missing pack")
        << QStringList { u"render"_s, u"%T/missing.asl"_s, u":)"_s } << QByteArray();
    QTest::newRow("render with more than PACK and MESSAGE") << QStringList { u"render"_s,
        QStringLiteral(EXAMPLE_PACK), u":)"_s, u";)"_s } << QByteArray();
    QTest::newRow("--strict outside render")
        << QStringList { u"dump"_s, QStringLiteral(EXAMPLE_PACK), u"--strict"_s } << QByteArray();
    QTest::newRow("build of a missing JSON")
        << QStringList { u"build"_s, u"%T/missing.json"_s, u"%T/out.asl"_s } << QByteArray();
    // The object is cut off after the colon, so parsing itself fails; the rows below it parse and
    // are refused for their content.
    QTest::newRow("build, bad JSON") << build << QByteArray("{\"header\": ");
    QTest::newRow("build, not an object") << build << QByteArray("[]");
    // "entry" in place of "entries": a misspelt key is refused, since passing over it would write
    // a pack without its entries.
    QTest::newRow("build, unknown key") << build << QByteArray(R"({"entry": []})");
    QTest::newRow("build, header not an object") << build << QByteArray(R"({"header": []})");
    QTest::newRow("build, unknown header field")
        << build << QByteArray(R"({"header": {"Autor": "x"}})");
    QTest::newRow("build, a number for a header value")
        << build << QByteArray(R"({"header": {"Name": 5}})");
    QTest::newRow("build, entries not an array") << build << QByteArray(R"({"entries": {}})");
    // The first entry is good and the second is a number: one bad item refuses the whole build.
    QTest::newRow("build, an entry not an object")
        << build << QByteArray(R"({"entries": [{"Path": "a.gif"}, 1]})");
    // Value must be text in the JSON, as dump prints it ("0"), although the pack writes it without
    // quotes.
    QTest::newRow("build, a number for an entry field")
        << build << QByteArray(R"({"entries": [{"Value": 0}]})");
    QTest::newRow("build, unknown encoding") << build << QByteArray(R"({"encoding": "koi8-r"})");
    // In the raw literal \r is JSON's own escape, so the text parses and the value then holds a
    // real CR, which would break the pack's line in two.
    QTest::newRow("build, CR in a header value")
        << build << QByteArray(R"({"header": {"Name": "a\rb"}})");
    QTest::newRow("build, LF in an entry field")
        << build << QByteArray(R"({"entries": [{"Path": "a.gif", "Smiles": "a\nb"}]})");
    // One entry and 32,767 more make 32,768, one past the limit of 32,767.
    QTest::newRow("build, more entries than a pack holds")
        << build << "{\"entries\": [{}" + repeated(",{}", 32767) + "]}";
}

void TestCli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, json);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The rows without JSON do not name in.json, so leaving it out does not change what they test.
    if (!json.isEmpty())
        QVERIFY(writeFile(dir.filePath(u"in.json"_s), json));
    // A refused command must not touch OUT.
    const QByteArray old = "old bytes\r\n";
    // Written for every row, also where the command does not name it, so that one comparison at
    // the end serves all.
    QVERIFY(writeFile(dir.filePath(u"out.asl"_s), old));
    // Done after the fetch because the folder is new for each row, while the table is filled
    // before any row runs.
    arguments.replaceInStrings(u"%T"_s, dir.path());

    const Result result = runTool(arguments);
    // The same for every refusal: exit code 2, nothing on standard output, and one line on
    // standard error.
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(isOneLine(result.err), result.err.constData());
    QCOMPARE(readFile(dir.filePath(u"out.asl"_s)), old);
}

void TestCli::build_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray smiley = u"☺"_s.toUtf8();
    // The empty header with its Name line replaced: sliced keeps all from "Author" on. The escape
    // \xBF ends before the N because N is no hexadecimal digit; a letter from A to F there would
    // be read as part of it.
    const QByteArray utf8Marked = "\xEF\xBB\xBFName = \"" + smiley + "\"\r\n"
        + emptyHeader.sliced(emptyHeader.indexOf("Author"));

    // The same JSON is what dump must print for the example pack, so the two tests together show a
    // round trip. It also holds rows and leftOut, which build must accept and not use.
    QTest::newRow("the example, rows and leftOut ignored")
        << readFile(fixture(u"example.json"_s)) << readFile(QStringLiteral(EXAMPLE_PACK));
    // All header lines are written even if the JSON names none of them.
    QTest::newRow("missing fields are empty") << QByteArray("{}") << emptyHeader;
    // A missing field and an empty one differ for Value: the first entry has no Value and gets 0,
    // the second gives "" and is written with nothing between its commas.
    QTest::newRow("an entry's missing Value is the new entry's 0")
        << QByteArray(R"({"entries": [{"Path": "a.gif"}, {"Value": ""}]})")
        << emptyHeader + "Smiley = \"a.gif\", 0, \"\", \"\"\r\nSmiley = \"\", , \"\", \"\"\r\n";
    // No encoding is asked for here; the character alone makes the tool leave Windows-1251.
    QTest::newRow("a character Windows-1251 lacks: UTF-8 with a mark")
        << R"({"header": {"Name": ")" + smiley + "\"}}" << utf8Marked;
    QTest::newRow("utf-8-bom asked for")
        << R"({"encoding": "utf-8-bom", "header": {"Name": ")" + smiley + "\"}}" << utf8Marked;
    // The header is plain ASCII, so reading it as Latin-1 loses nothing before it is encoded anew.
    QTest::newRow("utf-16be-bom asked for")
        << QByteArray(R"({"encoding": "utf-16be-bom"})")
        << encoded(QStringEncoder::Utf16BE, QString::fromLatin1(emptyHeader), true);
}

void TestCli::build()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(u"in.json"_s);
    const QString out = dir.filePath(u"out.asl"_s);
    QVERIFY(writeFile(in, json));

    const Result result = runTool({ u"build"_s, in, out });
    // Checked ahead of the exit code so that a failure shows the tool's own message.
    QVERIFY2(result.err.isEmpty(), result.err.constData());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(out), expected);
}

void TestCli::dump_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QJsonObject>("expected");

    const char *none = "{}";
    // Serves for entries as well as for rows, since both are empty arrays.
    const char *noRows = "[]";

    // The raw strings with smileys use the delimiter j because a text such as ":)" holds the
    // characters that would end a plain one. The file name contains "name", and the line must
    // still be read as an entry, not as the header's Name.
    QTest::newRow("rename.gif is an entry")
        << crlf(R"j(Smiley = "rename.gif", 0, ":)", ":)")j")
        << dumped(none,
               R"j([{"Path":"rename.gif","Value":"0","Smiles":":)","PasteSmile":":)","Hidden":false}])j",
               "[\"Smile № 1 - :)\"]");
    QTest::newRow("a comment") << crlf(R"(;Smiley = "old.gif", 0, ":(", ":(")")
                               << dumped(none, noRows, noRows);
    // Space before the semicolon does not turn a comment into an entry.
    QTest::newRow("a comment after a space")
        << crlf(R"( ;Smiley = "old.gif", 0, ":(", ":(")") << dumped(none, noRows, noRows);
    // The missing fourth field reads as empty. The row's label is made from PasteSmile, not from
    // Smiles, so it ends after the dash although the code ";)" was read.
    QTest::newRow("three fields")
        << crlf(R"j(Smiley = "wink.gif", 0, ";)")j")
        << dumped(none,
               R"j([{"Path":"wink.gif","Value":"0","Smiles":";)","PasteSmile":"","Hidden":false}])j",
               "[\"Smile № 1 - \"]");
    // The 5 is lost: with no third quote after it, Value stays empty while Path is still read.
    QTest::newRow("two quotes")
        << crlf(R"(Smiley = "a.gif", 5)")
        << dumped(none,
               R"([{"Path":"a.gif","Value":"","Smiles":"","PasteSmile":"","Hidden":false}])",
               "[\"Smile № 1 - \"]");
    // An entry line without quotes still counts as an entry and takes a number in the rows; only
    // its fields are empty.
    QTest::newRow("no quotes")
        << crlf("Smiley = a.gif, 0, :), :)")
        << dumped(none, R"([{"Path":"","Value":"","Smiles":"","PasteSmile":"","Hidden":false}])",
               "[\"Smile № 1 - \"]");
    // The value contains "Name", yet only Author may be set.
    QTest::newRow("Author naming Nameless")
        << crlf(R"(Author = "Nameless")") << dumped(R"({"Author":"Nameless"})", noRows, noRows);
    // The value contains "date", yet only Version may be set.
    QTest::newRow("Version holding update")
        << crlf(R"(Version = "update 2")") << dumped(R"({"Version":"update 2"})", noRows, noRows);
    // The two spaces in front are kept, the one at the end is dropped.
    QTest::newRow("ButtonSmiley keeps leading spaces") << crlf(
        R"(ButtonSmiley = "  =) ")") << dumped(R"j({"ButtonSmiley":"  =)"})j", noRows, noRows);
    QTest::newRow("SelectionSize loses its quotes") << crlf(
        R"(SelectionSize = "30,30")") << dumped(R"({"SelectionSize":"30,30"})", noRows, noRows);
    QTest::newRow("..\\ stays")
        << crlf(R"(Smiley = "..\up.gif", 1,5, " :-P ", ":-P")")
        << dumped(none,
               R"([{"Path":"..\\up.gif","Value":"15","Smiles":":-P","PasteSmile":":-P","Hidden":false}])",
               "[\"Smile № 1 - :-P\"]");
    // A bare key, matched in capitals too, with neither an equals sign nor quotes: the text of the
    // line itself becomes the value.
    QTest::newRow("NAME alone") << crlf("NAME") << dumped(R"({"Name":"NAME"})", noRows, noRows);
    QTest::newRow("a commented Name")
        << crlf(R"(;Name = "Hidden")") << dumped(none, noRows, noRows);

    const char *oneEntry
        = R"j([{"Path":"s.gif","Value":"0","Smiles":":)","PasteSmile":":)","Hidden":false}])j";
    QTest::newRow("LF line ends") << QByteArray(
        "Name = \"a\"\nSmiley = \"s.gif\", 0, \":)\", \":)\"\n")
                                  << dumped(R"({"Name":"a"})", oneEntry, "[\"Smile № 1 - :)\"]");
    // A lone CR ends a line just as LF does, so both forms must give the same entry and row.
    QTest::newRow("CR line ends") << QByteArray(
        "Name = \"a\"\rSmiley = \"s.gif\", 0, \":)\", \":)\"\r")
                                  << dumped(R"({"Name":"a"})", oneEntry, "[\"Smile № 1 - :)\"]");
    // The first 0x7F = 127 bytes of the example end within its header, before any entry. If the
    // example's header changes in length, this number must change with it.
    QTest::newRow("header lines only")
        << readFile(QStringLiteral(EXAMPLE_PACK)).first(0x7F)
        << dumped(R"j({"Name":"Мои смайлы","Author":"New Autor","Date":"05.03.24",
                          "Version":"1.0","SelectionSize":"25,25","ButtonSmiley":"=)"})j",
               noRows, noRows);

    const QString text = u"Name = \"Мои\"\r\n"_s;
    const char *named = R"({"Name":"Мои"})";
    // Written as bytes because QStringEncoder's Encoding values do not include Windows-1251. Each
    // letter of the name takes one byte.
    QTest::newRow("windows-1251") << QByteArray("Name = \"\xCC\xEE\xE8\"\r\n")
                                  << dumped(named, noRows, noRows);
    // Without a mark the encoding has to be told from the bytes themselves, and it is reported
    // under its own name, not as "utf-8-bom".
    QTest::newRow("utf-8") << encoded(QStringEncoder::Utf8, text, false)
                           << dumped(named, noRows, noRows, "utf-8");
    QTest::newRow("utf-8-bom") << encoded(QStringEncoder::Utf8, text, true)
                               << dumped(named, noRows, noRows, "utf-8-bom");
    QTest::newRow("utf-16le-bom") << encoded(QStringEncoder::Utf16LE, text, true)
                                  << dumped(named, noRows, noRows, "utf-16le-bom");
    QTest::newRow("utf-16be-bom") << encoded(QStringEncoder::Utf16BE, text, true)
                                  << dumped(named, noRows, noRows, "utf-16be-bom");

    QTest::newRow("the example") << readFile(QStringLiteral(EXAMPLE_PACK))
                                 << parseObject(readFile(fixture(u"example.json"_s)));
}

void TestCli::dump()
{
    QFETCH(QByteArray, file);
    QFETCH(QJsonObject, expected);
    // An empty object here means that the row's own JSON did not parse, which would otherwise look
    // like a fault of the tool.
    QVERIFY(!expected.isEmpty());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pack = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(pack, file));

    const Result result = runTool({ u"dump"_s, pack });
    QVERIFY2(result.err.isEmpty(), result.err.constData());
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument printed = QJsonDocument::fromJson(result.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Compared as objects, so neither the order of keys nor spacing counts, unlike in render().
    QCOMPARE(printed.object(), expected);
}

void TestCli::dumpLeavesOutPastTheLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pack = dir.filePath(u"big.asl"_s);
    // There are no header lines, so the file holds 32,770 entry lines and nothing else.
    QVERIFY(writeFile(pack, repeated(entryLine, 32770)));

    const Result result = runTool({ u"dump"_s, pack });
    QCOMPARE(result.exitCode, 0);
    const QJsonObject printed = parseObject(result.out);
    QCOMPARE(printed[u"entries"_s].toArray().size(), 32767);
    const QJsonArray rows = printed[u"rows"_s].toArray();
    QCOMPARE(rows.size(), 32767);
    // Rows count from 1, so the last one kept bears the number of the limit itself.
    QCOMPARE(rows.last().toString(), u"Smile № 32767 - :)"_s);
    // 32,770 - 32,767 = 3. A missing leftOut would read as -1, which no real count can be mistaken
    // for.
    QCOMPARE(printed[u"leftOut"_s].toInt(-1), 3);
}

void TestCli::check_data()
{
    QTest::addColumn<QStringList>("packs"); // in the check fixture folder
    QTest::addColumn<QStringList>("findings"); // each line after the folder
    QTest::addColumn<int>("exitCode");

    QTest::newRow("a clean pack, pictures in other letter case")
        << QStringList { u"clean.asl"_s } << QStringList() << 0;
    QTest::newRow("each problem")
            << QStringList { u"problems.asl"_s }
            << QStringList {
                   u"problems.asl:3: unknown line, ignored by the reader"_s,
                   u"problems.asl:4: WindowSize is not two numbers from 1 to 100 (columns, rows)"_s,
                   u"problems.asl:5: Name named again (before on line 1); the last wins"_s,
                   u"problems.asl:6: ButtonSmiley without two quotes, ignored by the reader"_s,
                   u"problems.asl:8: picture not found: img\\gone.gif"_s,
                   u"problems.asl:9: too few quotes: 3 of 4 fields read"_s,
                   u"problems.asl:10: entry names no picture"_s,
                   u"problems.asl:11: byte 0x98 is not defined in Windows-1251"_s,
                   u"problems.asl:11: pasted code \"x\" is not one of the entry's codes"_s,
                   u"problems.asl:12: too few quotes: 0 of 4 fields read"_s,
                   u"problems.asl:12: entry has no code"_s,
               }
            << 1;
    // When two entries share a code, the first wins it, the same rule that render follows.
    QTest::newRow("UTF-8 with LF line ends")
            << QStringList { u"lf.asl"_s }
            << QStringList {
                   u"lf.asl:4: picture not found: img\\nothere.gif"_s,
                   u"lf.asl:4: code \":)\" already belongs to entry 1, which wins it"_s,
               }
            << 1;
    // The picture of a line short of fields is looked up all the same; the button's own rules.
    QTest::newRow("faulty ButtonSmiley lines, missing pictures on lines of 1 to 3 fields")
            << QStringList { u"fewfields.asl"_s }
            << QStringList {
                   u"fewfields.asl:2: ButtonSmiley without two quotes, ignored by the reader"_s,
                   u"fewfields.asl:3: ButtonSmiley named again (before on line 2); the last wins"_s,
                   u"fewfields.asl:3: ButtonSmiley begins or ends with a space, which the reader trims: it does not read back as written"_s,
                   u"fewfields.asl:4: ButtonSmiley named again (before on line 3); the last wins"_s,
                   u"fewfields.asl:5: too few quotes: 1 of 4 fields read"_s,
                   u"fewfields.asl:5: picture not found: img\\none1.gif"_s,
                   u"fewfields.asl:5: entry has no code"_s,
                   u"fewfields.asl:6: too few quotes: 2 of 4 fields read"_s,
                   u"fewfields.asl:6: picture not found: img\\none2.gif"_s,
                   u"fewfields.asl:6: entry has no code"_s,
                   u"fewfields.asl:7: too few quotes: 3 of 4 fields read"_s,
                   u"fewfields.asl:7: picture not found: img\\none3.gif"_s,
                   u"fewfields.asl:8: too few quotes: 3 of 4 fields read"_s,
               }
            << 1;
    // Two quotes enclose the value; a third one means that part of it is cut off on reading.
    QTest::newRow("a header value holding a quote")
        << QStringList { u"quotes.asl"_s }
        << QStringList { u"quotes.asl:1: 3 quotes where 2 are written: a quote inside the value is lost"_s }
        << 1;
    // The missing pack comes first, yet the others are still checked and their findings printed.
    // Its exit code 2 outweighs the 1 that lf.asl alone would give.
    QTest::newRow("an unreadable pack among others")
            << QStringList { u"missing.asl"_s, u"clean.asl"_s, u"lf.asl"_s }
            << QStringList {
                   u"lf.asl:4: picture not found: img\\nothere.gif"_s,
                   u"lf.asl:4: code \":)\" already belongs to entry 1, which wins it"_s,
               }
            << 2;
}

void TestCli::check()
{
    QFETCH(QStringList, packs);
    QFETCH(QStringList, findings);
    QFETCH(int, exitCode);

    // The slash at the end matters: the folder is put before each pack name and later removed from
    // the output, which leaves "lf.asl:4: ..." as the table has it.
    const QString folder = fixture(u"check/"_s);
    QStringList arguments = { u"check"_s };
    for (const QString &pack : packs)
        arguments.append(folder + pack);
    const Result result = runTool(arguments);

    // The output ends with a line break; skipping empty parts drops the empty string that would
    // follow it.
    QStringList printed = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    printed.replaceInStrings(folder, QString());
    QCOMPARE(printed, findings);
    QCOMPARE(result.exitCode, exitCode);
    // Only an unreadable pack writes to standard error; findings go to standard output alone.
    if (exitCode == 2)
        QVERIFY2(isOneLine(result.err), result.err.constData());
    else
        QCOMPARE(result.err, QByteArray());
}

void TestCli::checkCountsEntriesPastTheLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The picture has to exist, or every line would give a finding about it.
    QVERIFY(writeFile(dir.filePath(u"a.gif"_s), "GIF89a"));
    const QString pack = dir.filePath(u"big.asl"_s);
    // Each entry its own code, so that the limit is all there is to find.
    QByteArray lines;
    // The codes run from ":0:" to ":32769:", so none belongs to two entries.
    for (int i = 0; i < 32770; ++i)
        lines += "Smiley = \"a.gif\", 0, \":" + QByteArray::number(i) + ":\", \"\"\r\n";
    QVERIFY(writeFile(pack, lines));

    const Result result = runTool({ u"check"_s, pack });
    QCOMPARE(result.out,
        pack.toUtf8()
            + ":32768: more than 32767 entries: 3 entry lines from here on are left out\n");
    QCOMPARE(result.exitCode, 1);
}

void TestCli::resave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("warns");

    // Shaped like packs in use: history comments, LF, WindowSize, blank lines, a hidden entry,
    // no ButtonSmiley line.
    const QByteArray inUse = "; Faces 1.2\n; 2019: first faces\n; 2021: sad.png redrawn\n"
                             "Name = \"Faces\"\nAuthor = \"Ann\"\nSelectionSize = 32, 32\n"
                             "WindowSize = 7, 4\n\n; the faces\n"
                             "Smiley = \"img\\smile.png\", 0, \":) :-)\", \":)\"\n\n"
                             "Smiley* = \"img\\hush.png\", 0, \":x\", \":x\"\n";
    QTest::newRow("a pack in use, in place") << inUse << true << false;
    QTest::newRow("a pack in use, to OUT") << inUse << false << false;
    // Holds CR LF, an LF followed by a lone CR, a lone CR between two entries, and a last line
    // without an end. Writing one uniform line end would change these bytes.
    QTest::newRow("mixed line ends, none at the end") << QByteArray(
        "Name = \"a\"\r\nAuthor = \"b\"\n\rSmiley = \"a.gif\", 0, \"\", \"\"\r"
        "smiley=\"b.gif\",1,\":)\",\":)\"") << true << false;
    // Lines from which the reader takes little or nothing, a repeated name, missing quotes and
    // bare blanks, must come back as they were, not be tidied or dropped.
    QTest::newRow("a repeated key and damaged lines") << QByteArray(
        "NAME = \"a\"\r\nname=b\r\nButtonSmiley = :)\r\nSmiley = a.gif\r\n"
        "Smiley = \"x.gif\", 0\r\n   \t\r\n") << true << false;
    // The mark and the two-byte letters must survive too, not just the text they stand for.
    QTest::newRow("UTF-16 with a mark") << encoded(QStringEncoder::Utf16LE,
        u"Name = \"Мои\"\r\n;x\r\nSmiley* = \"ё.gif\", 0, \":)\", \":)\"\r\n"_s, true)
                                        << true << false;
    // Unlike dump, which leaves out the entries past the limit, resave keeps all 32,770 lines and
    // only warns.
    QTest::newRow("32,770 entries: warned, every line kept")
        << emptyHeader + repeated(entryLine, 32770) << true << true;
}

void TestCli::resave()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, inPlace);
    QFETCH(bool, warns);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pack = dir.filePath(u"pack.asl"_s);
    const QString out = dir.filePath(u"out.asl"_s);
    QVERIFY(writeFile(pack, file));

    QStringList arguments = { u"resave"_s, pack };
    if (!inPlace)
        arguments << u"-o"_s << out;
    const Result result = runTool(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray());
    // With no warning due, standard error is empty, which isOneLine refuses, so one comparison
    // covers both cases.
    QCOMPARE(isOneLine(result.err), warns);
    if (warns)
        QVERIFY2(result.err.contains("kept in the file"), result.err.constData());
    else
        QCOMPARE(result.err, QByteArray());

    // Whether written over itself or to OUT, the result must match the source byte for byte.
    QCOMPARE(readFile(inPlace ? pack : out), file);
    // With -o the source itself must stay as it was.
    if (!inPlace)
        QCOMPARE(readFile(pack), file);
}

void TestCli::set_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("expected"); // the file after set; empty: untouched

    // The same bytes as the pack in set(); the two must be changed together, because the expected
    // files are made from this one.
    const QByteArray pack = "; history\nName = \"Faces\"\nWindowSize = 7, 4\n\n"
                            "Smiley = \"a.gif\", 0, \":)\", \":)\"\n"
                            "Smiley* = \"b.gif\", 0, \":x\", \":x\"\n"
                            "Smiley = \"c.gif\", 0, \";)\", \";)\"\n";
    // Works on a copy, so the pack stays whole for the next row. replace changes every match, so
    // the text looked for must occur only once. The lambda returns by value, which lets a second
    // replace be chained to it.
    const auto with = [&](const char *from, const char *to) {
        QByteArray bytes = pack;
        return bytes.replace(from, to);
    };
    // Entries count from 1. The spacing, the other fields and the lines around must stay as they
    // were.
    QTest::newRow("an entry field changes its line only")
        << QStringList { u"3.Smiles=;) ;-)"_s } << 0
        << with("\"c.gif\", 0, \";)\", \";)\"", "\"c.gif\", 0, \";) ;-)\", \";)\"");
    // The four letters are written as four Windows-1251 bytes, not as UTF-8.
    QTest::newRow("a header field the file names, in the encoding read")
        << QStringList { u"Name=Лица"_s } << 0
        << with("Name = \"Faces\"", "Name = \"\xCB\xE8\xF6\xE0\""); // ASCII reads as Windows-1251
    // Only the first equals sign divides name from value, so the value is "A=B". The new line goes
    // in after Name and before WindowSize, with the LF the file uses.
    QTest::newRow("a header field the file does not name, a value with =")
        << QStringList { u"Author=A=B"_s } << 0
        << with("WindowSize", "Author = \"A=B\"\nWindowSize");
    // Two assignments in one run: entry 2 loses its star and entry 1 gains one. The field is also
    // found when written in small letters.
    QTest::newRow("hidden off and on")
        << QStringList { u"2.Hidden=false"_s, u"1.hidden=true"_s } << 0
        << with("Smiley* = \"b", "Smiley = \"b").replace("Smiley = \"a", "Smiley* = \"a");
    // All that follows the equals sign is the value, its leading space included.
    QTest::newRow("ButtonSmiley with a leading space, which reads back")
        << QStringList { u"ButtonSmiley= =)"_s } << 0
        << with("WindowSize", "ButtonSmiley = \" =)\"\nWindowSize");
    QTest::newRow("the value it had: nothing changes")
        << QStringList { u"1.Path=a.gif"_s, u"Name=Faces"_s } << 0 << pack;
    QTest::newRow("unknown header field") << QStringList { u"Colour=red"_s } << 2 << QByteArray();
    QTest::newRow("unknown entry field") << QStringList { u"1.Colour=red"_s } << 2 << QByteArray();
    // The first assignment is good, but the second names entry 4 of 3; nothing may be written, not
    // even the good part.
    QTest::newRow("entry out of range")
        << QStringList { u"1.Value=1"_s, u"4.Value=1"_s } << 2 << QByteArray();
    QTest::newRow("entry 0") << QStringList { u"0.Value=1"_s } << 2 << QByteArray();
    QTest::newRow("a line break in a value") << QStringList { u"Name=a\nb"_s } << 2 << QByteArray();
    QTest::newRow("Hidden neither true nor false")
        << QStringList { u"1.Hidden=yes"_s } << 2 << QByteArray();
    QTest::newRow("no equals sign") << QStringList { u"Name"_s } << 2 << QByteArray();
    // A quote inside the field would be taken as its end on the next reading.
    QTest::newRow("a value that would not read back: a quote")
        << QStringList { u"1.Smiles=:\" :)"_s } << 2 << QByteArray();
    QTest::newRow("a value that would not read back: a comma in Value")
        << QStringList { u"1.Value=1,5"_s } << 2 << QByteArray();
}

void TestCli::set()
{
    QFETCH(QStringList, assignments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, expected);

    // Must stay equal to the pack in set_data.
    const QByteArray pack = "; history\nName = \"Faces\"\nWindowSize = 7, 4\n\n"
                            "Smiley = \"a.gif\", 0, \":)\", \":)\"\n"
                            "Smiley* = \"b.gif\", 0, \":x\", \":x\"\n"
                            "Smiley = \"c.gif\", 0, \";)\", \";)\"\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(file, pack));

    const Result result = runTool(QStringList { u"set"_s, file } + assignments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, QByteArray());
    if (exitCode == 0)
        QCOMPARE(result.err, QByteArray());
    else
        QVERIFY2(isOneLine(result.err), result.err.constData());
    // A refused run must leave the file as it was written; the table marks such rows with an empty
    // expected.
    QCOMPARE(readFile(file), expected.isEmpty() ? pack : expected);
}

void TestCli::setToOut()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"pack.asl"_s);
    const QString out = dir.filePath(u"out.asl"_s);
    const QByteArray pack = "Name = \"a\"\r\nSmiley = \"a.gif\", 0, \":)\", \":)\"\r\n";
    QVERIFY(writeFile(file, pack));
    // The option stands between PACK and the assignment, and must not be taken for either.
    const Result result = runTool({ u"set"_s, file, u"-o"_s, out, u"1.Value=2"_s });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(file), pack);
    // Only the 0 turns into 2; the CR LF line ends are carried over.
    QCOMPARE(
        readFile(out), QByteArray("Name = \"a\"\r\nSmiley = \"a.gif\", 2, \":)\", \":)\"\r\n"));
}

void TestCli::render_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "render PACK"
    QTest::addColumn<QByteArray>("expected");

    // After "a" both ":)" of entry 1 and ":))" of entry 2 fit; the longer one wins. Entry 3 is
    // hidden and its "<3" still counts. The single space between codes is a text piece of its own.
    QTest::newRow("longest code, hidden and Cyrillic codes, text between")
        << QStringList { u"a:))<3 :улыбка:!"_s }
        << QByteArray(R"j([{"text":"a"},{"code":":))","entry":2},{"code":"<3","entry":3},)j"
                      R"j({"text":" "},{"code":":улыбка:","entry":1},{"text":"!"}])j");
    // "=)" is listed by entries 1 and 2, and entry 1 gets it.
    QTest::newRow("equal codes go to the first entry")
        << QStringList { u"=)"_s } << QByteArray(R"j([{"code":"=)","entry":1}])j");
    QTest::newRow("no code in the message")
        << QStringList { u"no faces"_s } << QByteArray(R"([{"text":"no faces"}])");
    QTest::newRow("an empty message") << QStringList { QString() } << QByteArray("[]");
    // In ":):)" the two codes touch, so they stay text, together with the space after them; only
    // the last ":)" stands alone and becomes a code.
    QTest::newRow("strict: only codes that stand alone") << QStringList { u":):) :)"_s,
        u"--strict"_s } << QByteArray(R"j([{"text":":):) "},{"code":":)","entry":1}])j");
}

void TestCli::render()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pack = dir.filePath(u"pack.asl"_s);
    // Windows-1251, as packs are written.
    QVERIFY(writeFile(pack,
        crlf("Smiley = \"a.gif\", 0, \":) =) :\xF3\xEB\xFB\xE1\xEA\xE0:\", \":)\"")
            + crlf(R"j(Smiley = "b.gif", 0, ":)) =)", ":))")j")
            + crlf(R"j(Smiley* = "c.gif", 0, "<3", "<3")j")));

    const Result result = runTool(QStringList { u"render"_s, pack } + arguments);
    QVERIFY2(result.err.isEmpty(), result.err.constData());
    QCOMPARE(result.exitCode, 0);
    // Compared as bytes, so the order of keys, the absence of spaces and the final line break are
    // all part of what is tested.
    QCOMPARE(result.out, expected + '\n');
}

// A pack with header lines and no entry yet is a pack to every command: none refuses it as
// not a pack, each does its work.
void TestCli::headerOnlyPack_data()
{
    QTest::addColumn<QStringList>("arguments"); // %T is the folder of p.asl and cool.png
    QTest::addColumn<QString>("made"); // a file the command must write, in %T
    QTest::addColumn<QByteArray>("printed"); // what standard output must hold

    // Puts the pack in as argument 1, right after the command, so each row lists only the command
    // and what follows PACK.
    const auto row = [](const char *name, QStringList arguments, const QString &made,
                         const QByteArray &printed) {
        arguments.insert(1, u"%T/p.asl"_s);
        QTest::newRow(name) << arguments << made << printed;
    };
    row("dump", { u"dump"_s }, QString(), "\"Name\":\"Empty\"");
    row("check", { u"check"_s }, QString(), QByteArray());
    row("resave", { u"resave"_s, u"-o"_s, u"%T/out.asl"_s }, u"out.asl"_s, QByteArray());
    row("set", { u"set"_s, u"-o"_s, u"%T/out.asl"_s, u"Version=2"_s }, u"out.asl"_s, QByteArray());
    row("add", { u"add"_s, u"%T/cool.png"_s, u"-o"_s, u"%T/out.asl"_s }, u"out.asl"_s,
        QByteArray());
    row("unused", { u"unused"_s }, QString(), "cool.png\n");
    row("render", { u"render"_s, u":)"_s }, QString(), "[{\"text\":\":)\"}]");
    // The export makes a folder; its theme file is what gets looked for.
    row("export", { u"export"_s, u"--format"_s, u"pidgin"_s, u"-o"_s, u"%T/out"_s }, u"out/theme"_s,
        QByteArray());
    row("bundle", { u"bundle"_s, u"-o"_s, u"%T/out.zip"_s }, u"out.zip"_s, QByteArray());
    row("sheet", { u"sheet"_s, u"-o"_s, u"%T/out.html"_s }, u"out.html"_s, QByteArray());
}

void TestCli::headerOnlyPack()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, made);
    QFETCH(QByteArray, printed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray pack = "; no entries yet\r\nName = \"Empty\"\r\nAuthor = \"Me\"\r\n";
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), pack));
    // The picture lies beside the pack under a small-letter name: add takes it as its argument,
    // and unused must list it because no entry names it.
    QVERIFY(QFile::copy(fixture(u"check/img/Cool.PNG"_s), dir.filePath(u"cool.png"_s)));
    arguments.replaceInStrings(u"%T"_s, dir.path());

    const Result result = runTool(arguments);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    // An empty text is contained in any output, so rows that leave printed empty do not test
    // standard output.
    QVERIFY2(result.out.contains(printed), result.out.constData());
    if (!made.isEmpty())
        QVERIFY2(QFileInfo::exists(dir.filePath(made)), qPrintable(made));
    // The commands that write are all sent elsewhere with -o, so PACK must be the same after every
    // one of them.
    QCOMPARE(readFile(dir.filePath(u"p.asl"_s)), pack);
}

// A QCoreApplication is enough: the tests run the tool and read files, without windows.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
