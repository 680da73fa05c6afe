// SPDX-License-Identifier: GPL-3.0-or-later
#include "filebytes.h"
#include "packreader.h"
#include "packtestdata.h"
#include "packwriter.h"
#include "textcodec.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Writes packs to memory and to files and checks the bytes, the chosen encoding and what happens
// to the file already there. packBytes() gives the bytes in one piece and SavePack() puts them
// into the file named in the pack; several tests hold one against the other or read the result
// back with the reader. Packs come in two kinds, those built in memory and those read from bytes
// and then edited, because the writer treats them differently. The tests of failing saves use
// permissions, missing folders and a lowered file size limit, and expect the old file to be
// unchanged.
class TestPackWriter : public QObject
{
    Q_OBJECT

private slots:
    void example();
    void bytes_data();
    void bytes();
    void encodingFallback_data();
    void encodingFallback();
    void writesWhatIcuWrites_data();
    void writesWhatIcuWrites();
    void roundTrip_data();
    void roundTrip();
    void asciiEdgesReadBack_data();
    void asciiEdgesReadBack();
    void saveOverLongerFile();
    void savedAsMade_data();
    void savedAsMade();
    void failingSaveOfReadPackKeepsOldFile();
    void failingSaveKeepsOldFile_data();
    void failingSaveKeepsOldFile();
    void keepsModeBits_data();
    void keepsModeBits();
    void keepsOwnerAndGroup();
    void replacesLinkTarget();
};

namespace {

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
// failed stat() gives 0, which no row of keepsModeBits() expects.
unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// chmod() is not subject to the umask, so the file gets exactly these bits.
bool setMode(const QString &path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

SmilePack packWithName(const QString &name, PackEncoding encoding = PackEncoding::Windows1251)
{
    SmilePack pack = examplePack();
    pack.Name = name;
    pack.encoding = encoding;
    return pack;
}

// bytes as read from a file: the pack keeps them as its source.
SmilePack readBack(const QByteArray &bytes)
{
    SmilePack pack;
    readPackBytes(bytes, pack);
    return pack;
}

// Makes numbered entries whose paths contain Cyrillic letters, so the pack is not plain ASCII.
// Count is a qint16, so the number must not exceed 32,767; the largest used here is 30,000.
SmilePack bigPack(int entries)
{
    SmilePack pack = examplePack();
    pack.Items.clear();
    for (int i = 0; i < entries; ++i)
        pack.Items.append({ u"смайл%1.gif"_s.arg(i), u"0"_s, u":) :-)"_s, u":%1"_s.arg(i) });
    pack.Count = static_cast<qint16>(entries);
    return pack;
}

// Lowers the file size limit for the scope; writing past it fails with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. It has to be ignored before the limit is lowered,
        // so that a write past the limit returns an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit before the signal handler, so the default action is not in force while
    // the low limit still holds.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // False if the system refused the limit. The tests check it first, because without the limit
    // the save would succeed and say nothing about failure.
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

void TestPackWriter::example()
{
    const QByteArray expected = exampleBytes();
    // A fixed number beside the helper's bytes: a change to the sample data shows up here and not
    // as a fault of the writer.
    QCOMPARE(expected.size(), 208);
    // Starts with another encoding than the expected one, so the check below passes only if
    // packBytes() sets it.
    PackEncoding written = PackEncoding::Utf8;
    QCOMPARE(packBytes(examplePack(), &written), expected);
    QCOMPARE(written, PackEncoding::Windows1251);

    QTemporaryDir dir;
    SmilePack pack = examplePack();
    pack.PackFile = dir.filePath(u"example.asl"_s);
    QVERIFY(!SavePack(pack));
    QCOMPARE(readFile(pack.PackFile), expected);
}

void TestPackWriter::bytes_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");

    // Each header line is written even when its value is empty. SelectionSize has no quotes, and
    // two empty lines separate the header from the entries.
    const QByteArray emptyHeader
        = "Name = \"\"\r\nAuthor = \"\"\r\nDate = \"\"\r\nVersion = \"\"\r\n"
          "SelectionSize = \r\nButtonSmiley = \"\"\r\n\r\n\r\n";
    const QStringList emptyValues { "", "", "", "", "", "" };
    QTest::newRow("no entries") << emptyValues << QStringList() << 0 << emptyHeader;
    QTest::newRow("empty values") << emptyValues << QStringList { "|||" } << 1
                                  << (emptyHeader + "Smiley = \"\", , \"\", \"\"\r\n");
    // Nothing is escaped: a"b comes out as "a"b" with the same three quotes, and the ".\" in front
    // of a path is written as it stands.
    QTest::newRow("quotes and commas written unchanged")
        << QStringList { "a\"b", "c, d", "", "", "1,5", "\"" }
        << QStringList { ".\\a\"b.gif|1,5|x, \"y\"|\"" } << 1
        << QByteArray("Name = \"a\"b\"\r\nAuthor = \"c, d\"\r\nDate = \"\"\r\nVersion = \"\"\r\n"
                      "SelectionSize = 1,5\r\nButtonSmiley = \"\"\"\r\n\r\n\r\n"
                      "Smiley = \".\\a\"b.gif\", 1,5, \"x, \"y\"\", \"\"\"\r\n");
    // Count and not the length of Items decides how much is written: two items with a Count of 1
    // give one line.
    QTest::newRow("nothing past Count-1")
        << emptyValues << QStringList { "a|0|1|2", "b|0|1|2" } << 1
        << (emptyHeader + "Smiley = \"a\", 0, \"1\", \"2\"\r\n");
}

void TestPackWriter::bytes()
{
    QFETCH(QStringList, header);
    QFETCH(QStringList, entries);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);

    SmilePack pack;
    for (int field = 0; field < HeaderFieldCount; ++field)
        pack.header(static_cast<HeaderField>(field)) = header.at(field);
    // split() keeps empty parts, so "|||" gives the four empty strings that the line below takes
    // by index. An entry in the table needs exactly three bars.
    for (const QString &entry : entries) {
        const QStringList f = entry.split(u'|');
        pack.Items.append({ f[0], f[1], f[2], f[3] });
    }
    pack.Count = static_cast<qint16>(count);
    QCOMPARE(packBytes(pack), bytes);
}

// The start column tells the two outcomes apart by the mark: a pack that leaves Windows-1251 must
// begin with EF BB BF.
void TestPackWriter::encodingFallback_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("readIn");
    QTest::addColumn<int>("written");
    QTest::addColumn<QByteArray>("start");

    constexpr int Cp1251 = int(PackEncoding::Windows1251);
    constexpr int Utf8Bom = int(PackEncoding::Utf8Bom);
    QTest::newRow("fits windows-1251") << u"Мои"_s << Cp1251 << Cp1251 << QByteArray("Name");
    QTest::newRow("a character that does not fit")
        << u"Müde"_s << Cp1251 << Utf8Bom << QByteArray("\xEF\xBB\xBFName");
    // "Рё" is D0 B8 in Windows-1251, which is UTF-8 for "и".
    QTest::newRow("windows-1251 bytes that read as utf-8")
        << u"Рё"_s << Cp1251 << Utf8Bom << QByteArray("\xEF\xBB\xBFName");
    // Windows-1251 has no character at 0x98. The byte stands for U+0098 in both directions, so it
    // is no reason to change the encoding.
    QTest::newRow("undefined byte 0x98 stays")
        << u"a\u0098b"_s << Cp1251 << Cp1251 << QByteArray("Name = \"a\x98");
    QTest::newRow("utf-8 stays utf-8")
        << u"Мои"_s << int(PackEncoding::Utf8) << int(PackEncoding::Utf8)
        << QByteArray("Name = \"\xD0\x9C");
    // The length is given because the expected bytes contain a zero, at which the constructor
    // would otherwise stop.
    QTest::newRow("utf-16le keeps its mark")
        << u"Müde"_s << int(PackEncoding::Utf16LeBom) << int(PackEncoding::Utf16LeBom)
        << QByteArray("\xFF\xFEN\0", 4);
    // The writer encodes its text in pieces of 32,768 characters; this pair of surrogates
    // straddles the first cut ("Name = \"" is eight characters).
    const QString straddling = QString(32768 - 8 - 1, u'a') + u"\U0001F600"_s;
    // Eight characters and 32,759 letters come before the pair, so its high half is at 32,767, the
    // last place of the first piece, and its low half opens the second. Encoded separately the
    // halves would be lost.
    QTest::newRow("a pair cut by the writer, utf-8")
        << straddling << int(PackEncoding::Utf8) << int(PackEncoding::Utf8) << QByteArray("Name");
    QTest::newRow("a pair cut by the writer, utf-16be")
        << straddling << int(PackEncoding::Utf16BeBom) << int(PackEncoding::Utf16BeBom)
        << QByteArray("\xFE\xFF\0N", 4);
    // The letters fit Windows-1251 and the pair does not, so the change to UTF-8 comes only at the
    // end of the first piece.
    QTest::newRow("a pair cut by the writer, from windows-1251")
        << straddling << Cp1251 << Utf8Bom << QByteArray("\xEF\xBB\xBFName");
}

void TestPackWriter::encodingFallback()
{
    QFETCH(QString, name);
    QFETCH(int, readIn);
    QFETCH(int, written);
    QFETCH(QByteArray, start);

    const SmilePack pack = packWithName(name, PackEncoding(readIn));
    PackEncoding actual = PackEncoding::Windows1251;
    const QByteArray bytes = packBytes(pack, &actual);
    QCOMPARE(int(actual), written);
    // first() needs a length within the array, hence the qMin(). The bytes are shown in hex since
    // a mark is not readable as text.
    QVERIFY2(bytes.startsWith(start), bytes.first(qMin(bytes.size(), 16)).toHex(' '));
    // A question mark would stand for a character that was lost. A new row must not contain one
    // itself, and in UTF-16 the letter "п" will not do either, as its code 043F holds the same
    // byte.
    QVERIFY(!bytes.contains('?'));
    // What was written reads back as written.
    PackEncoding detected = PackEncoding::Windows1251;
    QCOMPARE(decodePackBytes(bytes, &detected), packText(pack));
    QCOMPARE(int(detected), written);
}

// A new pack's bytes are made without its text where they can be: they must be the bytes ICU
// makes of the text, in every encoding, and a character the quick path leaves to ICU anywhere
// in the pack must not cost any byte.
void TestPackWriter::writesWhatIcuWrites_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("odd"); // put into one field of a pack of Cyrillic and ASCII
    QTest::addColumn<QByteArray>("icuName");

    const QString pair = u"\U0001F600"_s;
    const QString lowHalf = QString(QChar(0xDE00));
    // Half of a surrogate pair alone is not a valid character in any of these encodings, so what
    // is compared here is the replacement.
    const auto encodings = {
        std::pair { PackEncoding::Windows1251, QByteArray("windows-1251") },
        std::pair { PackEncoding::Utf8, QByteArray("UTF-8") },
        std::pair { PackEncoding::Utf8Bom, QByteArray("UTF-8") },
        std::pair { PackEncoding::Utf16LeBom, QByteArray("UTF-16LE") },
        std::pair { PackEncoding::Utf16BeBom, QByteArray("UTF-16BE") },
    };
    // Both UTF-8 encodings have the same converter name. Whether a mark is expected is decided in
    // the test itself.
    for (const auto &[encoding, icuName] : encodings) {
        const char *name = encodingName(encoding).data();
        QTest::addRow("%s, plain", name) << int(encoding) << u"смех"_s << icuName;
        QTest::addRow("%s, a pair", name) << int(encoding) << pair << icuName;
        QTest::addRow("%s, a lone low half", name) << int(encoding) << lowHalf << icuName;
    }
}

// The expected bytes come from running the complete text of the pack through a QStringEncoder, a
// way independent of the writer's own conversion.
void TestPackWriter::writesWhatIcuWrites()
{
    QFETCH(int, encoding);
    QFETCH(QString, odd);
    QFETCH(QByteArray, icuName);

    SmilePack pack = bigPack(40);
    pack.encoding = PackEncoding(encoding);
    for (qsizetype i = 0; i < pack.Items.size(); ++i) {
        // Cyrillic at every place of the eight characters the quick path takes at once.
        pack.Items[i].Smiles = QString(i % 9, u':') + u"жук "_s + QString(i % 8, u'b');
        // Gives no character, one or two in turn, so empty fields and very short ones without
        // ASCII occur as well.
        pack.Items[i].PasteSmile = u"Ё"_s.repeated(i % 3);
    }
    // Only entry 17 of 40 holds the odd text, with ordinary entries on both sides. Bytes lost or
    // doubled on leaving the quick path or returning to it would shift the rest.
    pack.Items[17].Path = u"faces\\"_s + odd + u".gif"_s;
    PackEncoding written = PackEncoding::Windows1251;
    const QByteArray bytes = packBytes(pack, &written);

    // ICU puts 0x1A for what Windows-1251 lacks: such a pack goes to UTF-8 with a mark.
    const bool lacking = pack.encoding == PackEncoding::Windows1251
        && QByteArray(QStringEncoder("windows-1251").encode(packText(pack))).contains('\x1A');
    // The fallback is allowed only from Windows-1251; the other encodings must be kept for the odd
    // characters too.
    QCOMPARE(written, lacking ? PackEncoding::Utf8Bom : pack.encoding);
    if (lacking)
        icuName = "UTF-8";
    // The mark follows the encoding actually written. After a fallback that is UTF-8 with a mark,
    // while plain UTF-8 and Windows-1251 are compared without one.
    QStringEncoder icu(icuName.constData(),
        byteOrderMark(written).isEmpty() ? QStringConverter::Flag::Default
                                         : QStringConverter::Flag::WriteBom);
    QCOMPARE(bytes, QByteArray(icu.encode(packText(pack))));
}

void TestPackWriter::roundTrip_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");

    QTest::newRow("example") << int(PackEncoding::Windows1251) << u"Мои смайлы"_s << 2;
    QTest::newRow("no entries") << int(PackEncoding::Windows1251) << u"x"_s << 0;
    QTest::newRow("many entries") << int(PackEncoding::Windows1251) << u"x"_s << 1000;
    QTest::newRow("utf-16be") << int(PackEncoding::Utf16BeBom) << u"Müde 😀"_s << 3;
    QTest::newRow("fallback to utf-8") << int(PackEncoding::Windows1251) << u"Müde 😀"_s << 3;

    // Every Windows-1251 character but the quote and the line ends; spaces not at the ends.
    QByteArray all;
    for (int byte = 1; byte < 256; ++byte) {
        // Quotes and line ends would cut the value when it is read. The space is left out because
        // the next step puts it in at a chosen place.
        if (byte != '"' && byte != '\r' && byte != '\n' && byte != ' ')
            all.append(static_cast<char>(byte));
    }
    // Brings the space back in the middle of the value, since at either end the reader would trim
    // it.
    all.replace('=', "= ");
    QTest::newRow("every windows-1251 character")
        << int(PackEncoding::Windows1251) << decodePackBytes(all) << 1;
}

// The second pack gets nothing but the path, so the header, the entries and the encoding must come
// from the file alone.
void TestPackWriter::roundTrip()
{
    QFETCH(int, encoding);
    QFETCH(QString, name);
    QFETCH(int, entries);

    QTemporaryDir dir;
    SmilePack pack = bigPack(entries);
    pack.Name = name;
    pack.encoding = PackEncoding(encoding);
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(!SavePack(pack));

    SmilePack back;
    back.PackFile = pack.PackFile;
    const LoadResult result = LoadPack(back);
    QVERIFY(!result.error);
    QCOMPARE(headerStrings(back), headerStrings(pack));
    QCOMPARE(entryStrings(back), entryStrings(pack));
    QCOMPARE(back.Count, pack.Count);
    QCOMPARE(result.rows.size(), entries);
    // Saving what was read gives the same bytes again.
    QCOMPARE(packBytes(back), readFile(pack.PackFile));
}

// The quick paths take ASCII eight or sixteen characters at a time and one character alone:
// a field that is or holds the first character past ASCII, at each edge of those runs, in a
// new pack and in an edited one, must read back as itself.
void TestPackWriter::asciiEdgesReadBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("encoding");

    // The names refer to ASCII: first is the first character beyond it, last is the last one
    // within it.
    const QChar first(char16_t(0x80));
    const QChar last(char16_t(0x7F));
    struct Field
    {
        const char *name;
        QString text;
    };
    // After 7 letters the character is the last of a run of eight, after 8 the first of the next
    // run; 15 and 16 do the same for runs of sixteen.
    const Field fields[] = {
        { "exactly U+0080", QString(first) },
        { "exactly U+007F", QString(last) },
        { "U+007F then U+0080", QString(last) + first },
        { "7 ascii then U+0080", QString(7, u'a') + first },
        { "8 ascii then U+0080", QString(8, u'a') + first },
        { "U+0080 then 7 ascii", first + QString(7, u'a') },
        { "15 ascii then U+0080", QString(15, u'a') + first },
        { "16 ascii then U+0080", QString(16, u'a') + first },
        { "U+0080 last of 17", QString(16, last) + first },
    };
    // In Windows-1251 the byte 0x80 is "Ђ", so U+0080 itself has no place there. Such a pack
    // changes to UTF-8 with a mark, and the field must survive that too.
    const std::pair<const char *, PackEncoding> encodings[] = {
        { "windows-1251", PackEncoding::Windows1251 },
        { "utf-8", PackEncoding::Utf8 },
        { "utf-16le", PackEncoding::Utf16LeBom },
    };
    for (const Field &f : fields) {
        for (const auto &[name, encoding] : encodings)
            QTest::addRow("%s, %s", f.name, name) << f.text << int(encoding);
    }
}

// One pack is built in memory, the other read from bytes and changed through its setters. Both end
// with the same text in the name and in the fields of the first entry.
void TestPackWriter::asciiEdgesReadBack()
{
    QFETCH(QString, field);
    QFETCH(int, encoding);

    SmilePack made = examplePack();
    made.encoding = PackEncoding(encoding);
    made.Name = field;
    made.Items[0] = { field, field, field, field };

    SmilePack original = examplePack();
    original.encoding = PackEncoding(encoding);
    SmilePack edited;
    readPackBytes(packBytes(original), edited);
    edited.setHeader(HeaderField::Name, field);
    for (int f = 0; f < EntryFieldCount; ++f)
        edited.setField(0, EntryField(f), field);

    for (const SmilePack *pack : { &made, &edited }) {
        SmilePack back;
        readPackBytes(packBytes(*pack), back);
        QCOMPARE(back.Name, field);
        // value(0) gives an empty item if the read found no entry, so the test fails by comparison
        // and does not stop at an index out of range.
        QCOMPARE(itemText(back.Items.value(0)), itemText(made.Items.at(0)));
    }
}

void TestPackWriter::saveOverLongerFile()
{
    QTemporaryDir dir;
    SmilePack pack = examplePack();
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    // The new content has 208 bytes. If the old file were overwritten in place without being cut,
    // the x characters behind them would show.
    QVERIFY(writeFile(pack.PackFile, QByteArray(5000, 'x')));
    QVERIFY(!SavePack(pack));
    QCOMPARE(readFile(pack.PackFile), exampleBytes());
}

// A save writes as it makes the bytes (a new pack in slices at once, a pack read from a file
// piece by piece): the file must hold exactly the bytes made whole, also where the pack turns
// out to need UTF-8 after some were written.
void TestPackWriter::savedAsMade_data()
{
    QTest::addColumn<SmilePack>("pack");
    QTest::addColumn<int>("written");

    constexpr int Cp1251 = int(PackEncoding::Windows1251);
    constexpr int Utf8 = int(PackEncoding::Utf8);
    constexpr int Utf8Bom = int(PackEncoding::Utf8Bom);
    // 12,000 entries are about half a megabyte: several chunks.
    const SmilePack big = bigPack(12000);
    QTest::newRow("one chunk") << examplePack() << Cp1251;
    QTest::newRow("several chunks") << big << Cp1251;
    // The odd character is in the last entry, so what was already written as Windows-1251 has to
    // be given up and the file made again from its start.
    SmilePack missingLate = big;
    missingLate.Items.last().PasteSmile = u"Müde"_s;
    QTest::newRow("a character the code page lacks, after chunks were written")
        << missingLate << Utf8Bom;
    SmilePack pairLate = big;
    pairLate.Items.last().Smiles = u"\U0001F600"_s;
    QTest::newRow("a pair of surrogates, after chunks were written") << pairLate << Utf8Bom;
    // "Рё" is D0 B8 in Windows-1251, which is UTF-8 for "и": every chunk reads as UTF-8.
    SmilePack lookalike = big;
    lookalike.Name = u"Рё"_s;
    // The paths from bigPack() begin with "см", which is F1 EC and not UTF-8. One of them left in
    // place would settle the question for Windows-1251.
    for (SmileItem &item : lookalike.Items)
        item.Path = u"Рё.gif"_s;
    QTest::newRow("windows-1251 that reads as utf-8 through every chunk") << lookalike << Utf8Bom;
    SmilePack longField = examplePack();
    // The final "ё" differs from the letters before it, so a tail that is lost or repeated shows.
    longField.Items.first().Smiles = QString(300000, u'ж') + u"ё"_s;
    QTest::newRow("a field longer than a chunk") << longField << Cp1251;
    // A large pack is made in slices at once: what one slice's bytes are decides for the file.
    SmilePack lateByte = bigPack(30000);
    lateByte.Name = u"Рё"_s;
    for (SmileItem &item : lateByte.Items)
        item.Path = u"Рё.gif"_s;
    // "ж." is E6 2E, which is not UTF-8. This single entry in the last slice makes the file
    // unmistakable, so no fallback is needed.
    lateByte.Items.last().Path = u"ж.gif"_s;
    QTest::newRow("windows-1251 that reads as utf-8 but for the last entry") << lateByte << Cp1251;
    SmilePack lateLookalike = bigPack(30000);
    lateLookalike.Name = u"Smileys"_s;
    for (SmileItem &item : lateLookalike.Items)
        item.Path = u"smile.gif"_s;
    // The reverse case: the other slices say nothing about the encoding, and the one lookalike at
    // the end forces the change.
    lateLookalike.Items.last().Path = u"Рё.gif"_s;
    QTest::newRow("ascii but for the last entry, which reads as utf-8") << lateLookalike << Utf8Bom;
    SmilePack bigHeader = examplePack();
    bigHeader.Name = QString(600000, u'ж');
    bigHeader.Items.clear();
    // Has to follow the cleared list, as the writer goes by Count.
    bigHeader.Count = 0;
    QTest::newRow("a header larger than a slice, no entries") << bigHeader << Cp1251;
    // Read from a file and changed: the unchanged runs are written straight from the bytes
    // read; about half a megabyte, runs longer than any buffer on both sides of an edit.
    const QByteArray read = packBytes(bigPack(12000));
    SmilePack middle = readBack(read);
    middle.setField(6000, EntryField::Smiles, u":-) =)"_s);
    QTest::newRow("read: one edit in the middle") << middle << Cp1251;
    // Removing entries joins two unchanged runs that were apart in the bytes read, and the new
    // Author lies before both.
    SmilePack cut = readBack(read);
    cut.removeItems(100, 5000);
    cut.setHeader(HeaderField::Author, u"Другой"_s);
    QTest::newRow("read: entries deleted, a header changed") << cut << Cp1251;
    SmilePack missing = readBack(read);
    missing.setField(11999, EntryField::PasteSmile, u"Müde"_s);
    QTest::newRow("read: a character the code page lacks, late") << missing << Utf8Bom;
    // "Рё" is D0 B8 in Windows-1251, UTF-8 for "и"; the one byte that is not UTF-8 is edited
    // away, and the file would read as UTF-8.
    SmilePack readLookalike = readBack(QByteArray(100000, ';') + "\r\nName = \"\xD0\xB8\"\r\n"
        + "Smiley = \"a.gif\", 0, \"\xE6\", \":)\"\r\n");
    readLookalike.setField(0, EntryField::Smiles, u"x"_s);
    QTest::newRow("read: windows-1251 that would read as utf-8") << readLookalike << Utf8Bom;
    SmilePack utf8 = readBack(read);
    utf8.setField(6000, EntryField::Smiles, u":-) =)"_s);
    // The source bytes are Windows-1251, so the unchanged runs cannot be copied this time and have
    // to be converted as well.
    utf8.encoding = PackEncoding::Utf8;
    QTest::newRow("read: windows-1251, changed, saved as utf-8") << utf8 << Utf8;
}

void TestPackWriter::savedAsMade()
{
    QFETCH(SmilePack, pack);
    QFETCH(int, written);

    QTemporaryDir dir;
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(!SavePack(pack));
    PackEncoding made = PackEncoding::Windows1251;
    const QByteArray expected = packBytes(pack, &made);
    // Checks that the row really leads to the encoding it was written for, not only that both ways
    // of writing agree.
    QCOMPARE(int(made), written);
    const QByteArray saved = readFile(pack.PackFile);
    // The sizes are compared first because a failure then shows two numbers. The contents can be
    // half a megabyte and are only tested for equality.
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    // Hidden files are listed too, so a temporary file left beside the pack would be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { u"pack.asl"_s });
}

void TestPackWriter::failingSaveOfReadPackKeepsOldFile()
{
    QTemporaryDir dir;
    const QByteArray old = packBytes(bigPack(12000));
    SmilePack pack = readBack(old);
    pack.setField(6000, EntryField::Smiles, u":-) =)"_s);
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(pack.PackFile, old));
    PackError result;
    {
        // The pack is about half a megabyte, so the write breaks off after part of it is out. The
        // block ends the limit before the checks begin.
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isSet());
        result = SavePack(pack);
    }
    QCOMPARE(result.number, 61);
    QCOMPARE(readFile(pack.PackFile), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { u"pack.asl"_s });
}

void TestPackWriter::failingSaveKeepsOldFile_data()
{
    // The test body compares these words literally, so a changed word has to be changed there too.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");

    QTest::newRow("read-only file") << "read-only" << 70;
    QTest::newRow("disk full (file size limit)") << "full" << 61;
    QTest::newRow("missing folder") << "no folder" << 76;
    QTest::newRow("folder in place of the file") << "folder" << 75;
}

void TestPackWriter::failingSaveKeepsOldFile()
{
    QFETCH(QString, how);
    QFETCH(int, error);

    QTemporaryDir dir;
    const QByteArray old = "Name = \"old\"\r\n";
    // An entry line has at least 42 bytes, so 500 of them make more than 21,000, far above the
    // limit of 1,024 used for the full disk.
    SmilePack pack = bigPack(500);
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    if (how == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(u"pack.asl"_s));
    else if (how == u"no folder")
        pack.PackFile = dir.filePath(u"nowhere/pack.asl"_s);
    else
        QVERIFY(writeFile(pack.PackFile, old));
    // Putting a new file in the place of an old one needs rights on the folder only. The refusal
    // must therefore come from the permission bits of the old file itself.
    if (how == u"read-only")
        QVERIFY(setMode(pack.PackFile, 0444));

    PackError result;
    if (how == u"full") {
        // The limit holds for the whole process, including a log file of the test, so it covers no
        // more than the save.
        const FileSizeLimit limit(1024);
        QVERIFY(limit.isSet());
        result = SavePack(pack);
    } else {
        result = SavePack(pack);
    }
    QCOMPARE(result.number, error);
    if (how == u"read-only" || how == u"full")
        QCOMPARE(readFile(pack.PackFile), old);
    if (how == u"folder")
        QVERIFY(QFileInfo(pack.PackFile).isDir());
    // No temporary file is left beside the pack.
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Nothing creates "nowhere", so in that row the folder must stay empty: the save may not make
    // the missing folder itself.
    QCOMPARE(left, how == u"no folder" ? QStringList() : QStringList { u"pack.asl"_s });
}

void TestPackWriter::keepsModeBits_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<bool>("exists"); // false: a new file, which gets the mode the umask gives

    // None of these modes is 0644, which a new file gets under the common umask of 022, so a mode
    // that was not carried over shows.
    QTest::newRow("rw-r-----") << 0640u << true;
    QTest::newRow("rw----r--") << 0604u << true;
    QTest::newRow("rw-r--r-x") << 0645u << true;
    // The owner may write this file but not read it, so for an ordinary user the save must not
    // depend on reading the old content.
    QTest::newRow("-w-------") << 0200u << true;
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With 022
    // the row expects 0666 without those bits, which is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QTest::newRow("a new file") << (0666u & ~unsigned(mask)) << false;
}

void TestPackWriter::keepsModeBits()
{
    QFETCH(unsigned, mode);
    QFETCH(bool, exists);

    QTemporaryDir dir;
    SmilePack pack = examplePack();
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    if (exists) {
        QVERIFY(writeFile(pack.PackFile, "old"));
        QVERIFY(setMode(pack.PackFile, mode));
    }
    QVERIFY(!SavePack(pack));
    // Compared as octal text, so that a failure shows 640 and not 416.
    QCOMPARE(QString::number(modeOf(pack.PackFile), 8), QString::number(mode, 8));
    // Makes the file readable for the next check, which the mode 0200 would prevent. It has to
    // come after the comparison of the modes.
    QVERIFY(setMode(pack.PackFile, 0600));
    QCOMPARE(readFile(pack.PackFile), exampleBytes());
}

// The safe save writes a new file, which would belong to whoever saves (root, say).
void TestPackWriter::keepsOwnerAndGroup()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another owner needs root");
    QTemporaryDir dir;
    SmilePack pack = examplePack();
    pack.PackFile = dir.filePath(u"pack.asl"_s);
    QVERIFY(writeFile(pack.PackFile, "old"));
    // chown() takes plain numbers, so no account with these ids has to exist. They only have to
    // differ from those of root, who runs this test.
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    QCOMPARE(::chown(QFile::encodeName(pack.PackFile).constData(), Nobody, NoGroup), 0);
    QVERIFY(!SavePack(pack));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(pack.PackFile).constData(), &st), 0);
    QCOMPARE(st.st_uid, Nobody);
    QCOMPARE(st.st_gid, NoGroup);
    QCOMPARE(readFile(pack.PackFile), exampleBytes());
}

// Renaming a new file onto the link would replace the link and leave the old pack behind it. The
// save has to follow the link, so afterwards the link still stands and its target has the new
// bytes.
void TestPackWriter::replacesLinkTarget()
{
    QTemporaryDir dir;
    // The target lies in another folder than the link, so a save that only worked beside the link
    // would not reach it.
    QVERIFY(QDir(dir.path()).mkdir(u"real"_s));
    const QString target = dir.filePath(u"real/pack.asl"_s);
    const QString link = dir.filePath(u"link.asl"_s);
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));

    SmilePack pack = examplePack();
    pack.PackFile = link;
    QVERIFY(!SavePack(pack));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readFile(target), exampleBytes());
}

QTEST_GUILESS_MAIN(TestPackWriter)
#include "tst_packwriter.moc"
