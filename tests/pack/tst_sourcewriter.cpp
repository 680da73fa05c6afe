// SPDX-License-Identifier: GPL-3.0-or-later
#include "packreader.h"
#include "packtestdata.h"
#include "packwriter.h"

#include <QTest>
#include <functional>

using Edit = std::function<void(SmilePack &)>;
// Lets QTest keep an Edit in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(Edit)

// The save of a pack read from a file and edited (the source writer): it changes exactly the
// lines the edits touched.
class TestSourceWriter : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
};

namespace {

// Shaped like packs in use: a history comment, LF line ends with one CR LF line, WindowSize,
// blank lines and a comment among the entries, a hidden entry, no ButtonSmiley line, and an
// entry line spaced by hand.
const QByteArray InUse = "; history\n"
                         "Name = \"Faces\"\n"
                         "SelectionSize = 32, 32\n"
                         "WindowSize = 7, 4\n"
                         "\n"
                         "smiley  =  \"a.gif\" , 0 , \":)\" , \":)\"\r\n"
                         "Smiley* = \"b.gif\", 0, \":x\", \":x\"\n"
                         "; between\n"
                         "Smiley = \"c.gif\", 0, \";)\", \";)\"\n";

// Takes the bytes by value, so InUse stays intact for the other rows, and replaces every
// occurrence. The assertion catches a pattern that matches nothing, which would quietly turn the
// expected bytes into the input.
QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    Q_ASSERT(bytes.contains(from));
    return bytes.replace(from, to);
}

SmileItem entry(const char *path, const char *smiles)
{
    SmileItem item;
    item.Path = QString::fromLatin1(path);
    item.Value = u"0"_s;
    item.Smiles = item.PasteSmile = QString::fromLatin1(smiles);
    return item;
}

// The appended entry is blank and sits at Count - 1 once AppendItem has raised Count. Its fields
// are then set one at a time through setField, as an edit would.
void appendEntry(SmilePack &pack, const SmileItem &item)
{
    pack.AppendItem();
    for (int f = 0; f < EntryFieldCount; ++f)
        pack.setField(pack.Count - 1, EntryField(f), item.field(EntryField(f)));
}

void deleteEntry(SmilePack &pack, int index)
{
    QVERIFY(!pack.DelSmile(index));
    // DelSmile removes the entry but not its share of Count. Without this, Count would stay at 3
    // with two entries left.
    --pack.Count;
}

} // namespace

void TestSourceWriter::edits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("expected");

    // Byte for byte the entry lines of InUse, line ends included, because replaced() looks them up
    // there. Only the first ends in CR LF.
    const QByteArray a = "smiley  =  \"a.gif\" , 0 , \":)\" , \":)\"\r\n";
    const QByteArray b = "Smiley* = \"b.gif\", 0, \":x\", \":x\"\n";
    const QByteArray c = "Smiley = \"c.gif\", 0, \";)\", \";)\"\n";

    QTest::newRow("no edit") << InUse << Edit([](SmilePack &) {}) << InUse;
    QTest::newRow("a header field, in the encoding read")
        << InUse << Edit([](SmilePack &p) { p.setHeader(HeaderField::Name, u"Лица"_s); })
        << replaced(InUse, "\"Faces\"", "\"\xCB\xE8\xF6\xE0\"");
    // One changed field rewrites the whole line: the spacing by hand goes and "smiley" becomes
    // "Smiley", but the CR LF stays.
    QTest::newRow("an entry field: writer's form, own line end")
        << InUse << Edit([](SmilePack &p) { p.setField(0, EntryField::Smiles, u":) :-)"_s); })
        << replaced(InUse, a, "Smiley = \"a.gif\", 0, \":) :-)\", \":)\"\r\n");
    // What counts is the value at the time of saving, not that a setter ran. A rewritten line
    // would show, as it would lose its spacing by hand.
    QTest::newRow("typed back to what it was") << InUse << Edit([](SmilePack &p) {
        p.setField(0, EntryField::Value, u"1"_s);
        p.setField(0, EntryField::Value, u"0"_s);
    }) << InUse;
    QTest::newRow("hidden off") << InUse << Edit([](SmilePack &p) { p.setHidden(1, false); })
                                << replaced(InUse, b, "Smiley = \"b.gif\", 0, \":x\", \":x\"\n");
    QTest::newRow("hidden on") << InUse << Edit([](SmilePack &p) { p.setHidden(0, true); })
                               << replaced(InUse, a, "Smiley* = \"a.gif\", 0, \":)\", \":)\"\r\n");
    QTest::newRow("delete the first entry")
        << InUse << Edit([](SmilePack &p) { deleteEntry(p, 0); }) << replaced(InUse, a, "");
    QTest::newRow("delete the last entry")
        << InUse << Edit([](SmilePack &p) { deleteEntry(p, 2); }) << replaced(InUse, c, "");
    // The entry is copied before the delete, then put back at the same index. Its old line must
    // return as it was, between the same neighbours.
    QTest::newRow("delete, then put back") << InUse << Edit([](SmilePack &p) {
        const SmileItem taken = p.Items.at(1);
        deleteEntry(p, 1);
        p.insertItem(1, taken);
    }) << InUse;
    // Eight of the nine lines of InUse end in LF, so the new one does too, although an entry line
    // with CR LF is among them.
    QTest::newRow("add: after the last entry line, the line end most lines have")
        << InUse << Edit([](SmilePack &p) { appendEntry(p, entry("d.gif", ":D")); })
        << InUse + "Smiley = \"d.gif\", 0, \":D\", \":D\"\n";
    // A moved entry's line moves alone, with its own line end; the comment between the entry
    // lines stays beside the lines it stood with.
    QTest::newRow("move the last entry up one place")
        << InUse << Edit([](SmilePack &p) { p.moveItem(2, 1); })
        << replaced(replaced(InUse, c, ""), a, a + c);
    QTest::newRow("move the first entry to the end")
        << InUse << Edit([](SmilePack &p) { p.moveItem(0, 2); }) << replaced(InUse, a, "") + a;
    // After the move the entry lines run c, a, b, so the last one is b. The new line goes below b
    // and above the "; between" comment, not at the end of the file.
    QTest::newRow("move, then add: the new line follows the last entry line")
        << InUse << Edit([](SmilePack &p) {
               p.moveItem(2, 0);
               appendEntry(p, entry("d.gif", ":D"));
           })
        << replaced(replaced(InUse, c, ""), a + b,
               c + a + b + "Smiley = \"d.gif\", 0, \":D\", \":D\"\n");
    // SelectionSize is the header line the new one follows. WindowSize does not count as one here,
    // so it ends up below Author.
    QTest::newRow("a field the file does not name: after the last header line")
        << InUse << Edit([](SmilePack &p) { p.setHeader(HeaderField::Author, u"Ann"_s); })
        << replaced(InUse, "WindowSize", "Author = \"Ann\"\nWindowSize");
    // A field the file lacks and a field set to empty compare as equal; otherwise a Version line
    // with an empty value would appear.
    QTest::newRow("an empty field the file does not name adds nothing")
        << InUse << Edit([](SmilePack &p) { p.setHeader(HeaderField::Version, QString()); })
        << InUse;

    // The value of a ButtonSmiley line of too few quotes is the earlier line's, and so is the
    // line a save compares and rewrites.
    const QByteArray twoButtons = "ButtonSmiley = \"=)\"\r\nButtonSmiley = :(\r\n";
    QTest::newRow("a ButtonSmiley line of too few quotes, no edit")
        << twoButtons << Edit([](SmilePack &) {}) << twoButtons;
    // Only the quoted line is rewritten. The later line without quotes keeps its bytes, although
    // it names the same field.
    QTest::newRow("a ButtonSmiley line of too few quotes, the field edited")
        << twoButtons
        << Edit([](SmilePack &p) { p.setHeader(HeaderField::ButtonSmiley, u":-D"_s); })
        << replaced(twoButtons, "\"=)\"", "\":-D\"");

    // The last line must first be given an end, or the new entry would run on in it. The CR LF
    // comes from the file's only line end.
    const QByteArray noFinalEnd = "Name = \"a\"\r\nSmiley = \"a.gif\", 0, \"\", \"\"";
    QTest::newRow("add after a last line without a line end")
        << noFinalEnd << Edit([](SmilePack &p) { appendEntry(p, entry("b.gif", ":)")); })
        << noFinalEnd + "\r\nSmiley = \"b.gif\", 0, \":)\", \":)\"\r\n";
    // With no header line to follow, the new one goes to the top, above the entry.
    QTest::newRow("a field not named, in a file whose first line is an entry")
        << QByteArray("Smiley = \"a.gif\", 0, \"\", \"\"\n")
        << Edit([](SmilePack &p) { p.setHeader(HeaderField::Name, u"N"_s); })
        << QByteArray("Name = \"N\"\nSmiley = \"a.gif\", 0, \"\", \"\"\n");
    // With no entry line left to follow, the new entry takes the deleted one's place above Name.
    QTest::newRow("the only entry replaced, in a file whose first line is an entry") << QByteArray(
        "Smiley = \"a.gif\", 0, \"\", \"\"\nName = \"N\"\n") << Edit([](SmilePack &p) {
        deleteEntry(p, 0);
        appendEntry(p, entry("b.gif", ":)"));
    }) << QByteArray("Smiley = \"b.gif\", 0, \":)\", \":)\"\nName = \"N\"\n");

    // Windows-1251 bytes: «Лица» in a comment. A smiley face does not fit the code page, so
    // the whole file turns to UTF-8 with a mark, every line's text kept.
    const QByteArray cp1251 = "; \xCB\xE8\xF6\xE0\r\nName = \"a\"\r\n";
    QTest::newRow("an edit that forces UTF-8")
        << cp1251 << Edit([](SmilePack &p) { p.setHeader(HeaderField::Name, u"☺"_s); })
        << QByteArray(
               "\xEF\xBB\xBF; \xD0\x9B\xD0\xB8\xD1\x86\xD0\xB0\r\nName = \"\xE2\x98\xBA\"\r\n");
    // FF FE marks little-endian UTF-16. The text is 14 code units, so 28 bytes; both lengths are
    // given because the data holds zero bytes, where a plain C string would stop.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2)
        + QByteArray::fromRawData(reinterpret_cast<const char *>(u"Name = \"a\"\n;x\n"), 28);
    // The five bytes are quote, 0, letter, 0, quote. They end on the low byte of the closing
    // quote, so its high byte is left in place.
    QTest::newRow("UTF-16: the changed line in UTF-16")
        << utf16 << Edit([](SmilePack &p) { p.setHeader(HeaderField::Name, u"b"_s); })
        << replaced(utf16, QByteArray("\"\0a\0\"", 5), QByteArray("\"\0b\0\"", 5));
}

void TestSourceWriter::edits()
{
    QFETCH(QByteArray, file);
    QFETCH(Edit, edit);
    QFETCH(QByteArray, expected);

    SmilePack pack;
    // The pack is all that passes from reading to writing, so it must carry what is needed to
    // reproduce untouched lines. Comparing whole files makes a stray change to any other line fail
    // the row.
    readPackBytes(file, pack);
    edit(pack);
    QCOMPARE(packBytes(pack), expected);
}

QTEST_GUILESS_MAIN(TestSourceWriter)
#include "tst_sourcewriter.moc"
