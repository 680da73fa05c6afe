// SPDX-License-Identifier: GPL-3.0-or-later
#include "packtestdata.h"
#include "packwriter.h"
#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void everyCp1251ByteSurvives();
    void cp1251AsIcuDecodes_data();
    void cp1251AsIcuDecodes();
    void cp1251AsIcuEncodes_data();
    void cp1251AsIcuEncodes();
    void detectedInPieces_data();
    void detectedInPieces();
    void names();
};

void TestTextCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");

    const QString myo = u"Мои"_s;
    QTest::newRow("ascii") << QByteArray("Name = \"a\"") << "windows-1251"
                           << "Name = \"a\"";
    QTest::newRow("windows-1251") << QByteArray("\xCC\xEE\xE8") << "windows-1251" << myo;
    QTest::newRow("utf-8 without mark")
        << QByteArray("a\xD0\x9C\xD0\xBE\xD0\xB8") << "utf-8" << (u"a"_s + myo);
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD0\xB8") << "utf-8-bom"
                                << myo;
    QTest::newRow("utf-16le mark")
        << QByteArray("\xFF\xFE\x1C\x04\x3E\x04\x38\x04", 8) << "utf-16le-bom" << myo;
    QTest::newRow("utf-16be mark")
        << QByteArray("\xFE\xFF\x04\x1C\x04\x3E\x04\x38", 8) << "utf-16be-bom" << myo;
    QTest::newRow("a second mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                         "A")
                                           << "utf-8-bom" << u"\uFEFFA"_s;
    QTest::newRow("overlong utf-8 is windows-1251")
        << QByteArray("\xC0\xAF") << "windows-1251" << u"АЇ"_s;
    QTest::newRow("utf-8 cut off at the end")
        << QByteArray("\xD0\x9C\xD0") << "windows-1251" << u"РњР"_s;
    QTest::newRow("undefined 0x98") << QByteArray("a\x98") << "windows-1251" << u"a\u0098"_s;
    QTest::newRow("0x80, the first byte past ascii")
        << QByteArray("a\x80") << "windows-1251" << u"a\u0402"_s;
    // The UTF-8 check works in pieces: a sequence across a piece border, and a bad byte
    // far behind good ones.
    QTest::newRow("utf-8 sequence at 4096")
        << (QByteArray(4095, 'a') + "\xD0\x9C") << "utf-8" << (QString(4095, u'a') + u"М"_s);
    QTest::newRow("utf-8 U+0080 across 4096")
        << (QByteArray(4095, 'a') + "\xC2\x80") << "utf-8" << (QString(4095, u'a') + u"\u0080"_s);
    QTest::newRow("bad byte after 10000 good ones")
        << (QByteArray("\xD0\x9C").repeated(5000) + "\xCC") << "windows-1251"
        << (u"Рњ"_s.repeated(5000) + u"М"_s);
}

void TestTextCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, text);

    PackEncoding detected = PackEncoding::Utf16BeBom;
    QCOMPARE(decodePackBytes(bytes, &detected), text);
    QCOMPARE(encodingName(detected), encoding);
    QCOMPARE(encodingName(detectPackEncoding(bytes)), encoding);
}

void TestTextCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");

    QTest::newRow("cyrillic") << u"Мои"_s << "windows-1251" << QByteArray("\xCC\xEE\xE8") << true;
    QTest::newRow("euro sign") << u"€"_s << "windows-1251" << QByteArray("\x88") << true;
    QTest::newRow("U+0098") << u"\u0098"_s << "windows-1251" << QByteArray("\x98") << true;
    // The encoder puts 0x1A where a character is missing; the bytes are not checked here.
    QTest::newRow("a umlaut") << u"ä"_s << "windows-1251" << QByteArray() << false;
    QTest::newRow("emoji") << u"a😀"_s << "windows-1251" << QByteArray() << false;
    QTest::newRow("utf-8") << u"ж"_s << "utf-8" << QByteArray("\xD0\xB6") << true;
    QTest::newRow("utf-8 mark") << u"ж"_s << "utf-8-bom" << QByteArray("\xEF\xBB\xBF\xD0\xB6")
                                << true;
    QTest::newRow("utf-16le mark")
        << u"Aж"_s << "utf-16le-bom" << QByteArray("\xFF\xFE\x41\x00\x36\x04", 6) << true;
    QTest::newRow("utf-16be mark")
        << u"Aж"_s << "utf-16be-bom" << QByteArray("\xFE\xFF\x00\x41\x04\x36", 6) << true;
}

void TestTextCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);

    bool actualFits = !fits;
    const QByteArray actual = encodePackText(text, *encodingFromName(encoding), &actualFits);
    QCOMPARE(actualFits, fits);
    if (fits)
        QCOMPARE(actual, bytes);
}

void TestTextCodec::everyCp1251ByteSurvives()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(static_cast<char>(byte));
    PackEncoding detected = PackEncoding::Utf8;
    const QString text = decodePackBytes(all, &detected);
    QCOMPARE(detected, PackEncoding::Windows1251);
    QCOMPARE(text.size(), 256);
    bool fits = false;
    QCOMPARE(encodePackText(text, PackEncoding::Windows1251, &fits), all);
    QVERIFY(fits);
}

// The reader's quick path for Windows-1251 must give what ICU gives in one call, wherever a
// non-ASCII byte falls among the sixteen taken at once.
void TestTextCodec::cp1251AsIcuDecodes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // 0xFF is never UTF-8: every row reads as Windows-1251.
    for (int at : { 0, 7, 8, 15, 16, 17, 31, 32 })
        QTest::addRow("0xCC at %d", at)
            << (QByteArray(at, 'a') + "\xCC" + QByteArray(20, 'b') + "\xFF");
    QByteArray every;
    for (int byte = 0x80; byte < 0x100; ++byte)
        every += QByteArray(byte % 19, ' ') + char(byte);
    QTest::newRow("every high byte among ascii") << every;
    QTest::newRow("a lone CR and LF at block ends")
        << (QByteArray(15, 'a') + "\r" + QByteArray(15, 'b') + "\n\xFF\r");
}

void TestTextCodec::cp1251AsIcuDecodes()
{
    QFETCH(QByteArray, bytes);
    PackEncoding detected = PackEncoding::Utf8;
    QCOMPARE(decodePackBytes(bytes, &detected), QStringDecoder("windows-1251").decode(bytes));
    QCOMPARE(detected, PackEncoding::Windows1251);
}

// The writer's quick path for Windows-1251 must give ICU's bytes and ICU's verdict, whole or
// in pieces cut at `cut`.
void TestTextCodec::cp1251AsIcuEncodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cut");

    for (int at : { 0, 7, 8, 9, 15, 16 })
        QTest::addRow("cyrillic at %d", at)
            << (QString(at, u'a') + u"ж"_s + QString(9, u'b')) << at;
    // Pieces shorter than the eight characters taken at once, and the last of a piece taken
    // as its last eight.
    for (int at : { 0, 4, 6 })
        QTest::addRow("short, cyrillic at %d", at)
            << (QString(at, u'a') + u"ё"_s + QString(6 - at, u'b')) << 1;
    QTest::newRow("ascii, then cyrillic among the last eight")
        << (QString(10, u'a') + u"Я"_s + QString(2, u'b')) << 0;
    QString every;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (!QChar::isSurrogate(c))
            every += QString(int(c % 11), u'x') + QChar(char16_t(c));
    }
    QTest::newRow("every character of the plane") << every << int(every.size() / 2);
    QTest::newRow("a pair") << (QString(8, u'a') + u"\U0001F600z"_s) << 3;
    QTest::newRow("a pair cut in two") << (QString(8, u'a') + u"\U0001F600z"_s) << 9;
    QTest::newRow("a high half ends a piece, ascii follows")
        << (u"a"_s + QChar(0xD83D) + QString(9, u'b') + u"ж"_s) << 2;
    QTest::newRow("a lone low half") << (u"ab"_s + QChar(0xDE00) + u"жa"_s) << 1;
    QTest::newRow("missing, then fitting") << u"äжa"_s << 1;
}

void TestTextCodec::cp1251AsIcuEncodes()
{
    QFETCH(QString, text);
    QFETCH(int, cut);

    QStringEncoder icu("windows-1251");
    const QByteArray expected = icu.encode(text);
    bool fits = true;
    QCOMPARE(encodePackText(text, PackEncoding::Windows1251, &fits), expected);
    QCOMPARE(fits, !icu.hasError());

    PackTextEncoder pieces(PackEncoding::Windows1251);
    QByteArray bytes;
    pieces.append(QStringView(text).first(cut), bytes);
    pieces.append(QStringView(text).sliced(cut), bytes);
    QCOMPARE(bytes, expected);
    QCOMPARE(pieces.fits(), !icu.hasError());

    // A new pack's bytes are made without a text first, field by field: the same bytes, or
    // UTF-8 when the code page lacks a character.
    SmilePack pack;
    pack.Items = { SmileItem { u"a.gif"_s, u"0"_s, text, text } };
    pack.Count = 1;
    PackEncoding written = PackEncoding::Windows1251;
    const QByteArray packed = packBytes(pack, &written);
    if (icu.hasError()) {
        QCOMPARE(written, PackEncoding::Utf8Bom);
    } else {
        QCOMPARE(written, PackEncoding::Windows1251);
        QVERIFY(packed.endsWith("\"" + expected + "\", \"" + expected + "\"\r\n"));
    }
}

// The check of a file written in pieces must come to detectPackEncoding's answer for the
// whole, wherever the pieces are cut: through a sequence, through a mark, at its end.
void TestTextCodec::detectedInPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << QByteArray("Name = \"a\"\r\n");
    QTest::newRow("windows-1251") << QByteArray("Name = \"\xCC\xEE\xE8\"\r\n");
    QTest::newRow("utf-8 of two, three and four bytes")
        << QByteArray("a \xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80 z");
    QTest::newRow("utf-8 at the very end") << QByteArray("ab\xF0\x9F\x98\x80");
    QTest::newRow("cut off after two of three") << QByteArray("ab\xE2\x82");
    QTest::newRow("cut off after three of four") << QByteArray("ab\xD0\x96\xF0\x9F\x98");
    QTest::newRow("a lead alone at the end") << QByteArray("\xD0\x96\xD0");
    QTest::newRow("overlong") << QByteArray("a\xC0\x80"
                                            "b");
    QTest::newRow("a surrogate") << QByteArray("a\xED\xA0\x80"
                                               "b");
    QTest::newRow("past the last character") << QByteArray("a\xF4\x90\x80\x80");
    QTest::newRow("a continuation byte alone") << QByteArray("\xD0\x96 \x96");
    QTest::newRow("valid, then windows-1251 late")
        << (QByteArray("\xD0\x96").repeated(40) + "\xCC\xEE");
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBFName");
    QTest::newRow("utf-16 mark") << QByteArray("\xFF\xFEN\0");
    QTest::newRow("empty") << QByteArray();
}

void TestTextCodec::detectedInPieces()
{
    QFETCH(QByteArray, bytes);
    const PackEncoding whole = detectPackEncoding(bytes);
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        for (qsizetype second = cut; second <= qMin(bytes.size(), cut + 3); ++second) {
            PackEncodingDetector detector;
            detector.append(QByteArrayView(bytes).first(cut));
            detector.append(QByteArrayView(bytes).sliced(cut, second - cut));
            detector.append(QByteArrayView(bytes).sliced(second));
            if (detector.encoding() != whole)
                QFAIL(qPrintable(u"cut at %1 and %2: %3, whole: %4"_s.arg(cut)
                                     .arg(second)
                                     .arg(encodingName(detector.encoding()))
                                     .arg(encodingName(whole))));
        }
    }
}

void TestTextCodec::names()
{
    QStringList names;
    for (PackEncoding encoding : { PackEncoding::Windows1251, PackEncoding::Utf8,
             PackEncoding::Utf8Bom, PackEncoding::Utf16LeBom, PackEncoding::Utf16BeBom }) {
        names << encodingName(encoding);
        QCOMPARE(encodingFromName(QString(encodingName(encoding))), encoding);
    }
    QCOMPARE(names,
        (QStringList { "windows-1251", "utf-8", "utf-8-bom", "utf-16le-bom", "utf-16be-bom" }));
    QVERIFY(!encodingFromName(u"koi8-r"));
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
