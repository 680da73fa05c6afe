// SPDX-License-Identifier: GPL-3.0-or-later
#include "packreader.h"
#include "roundtripcheck.h"
#include "testhelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

QByteArray entryLines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "Smiley = \"" + QByteArray::number(i) + ".gif\", 0, \":)\", \":)\"\r\n";
    return bytes;
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void opens_data();
    void opens();
};

void TestBadInput::opens_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<QString>("name"); // the Name read; null when the file names none
    QTest::addColumn<QStringList>("first"); // the first entry's four fields
    QTest::addColumn<QStringList>("last"); // the last entry's four fields

    const QStringList none;
    const QString noName;

    const QByteArray image = readFile(QStringLiteral(ASSETS_DIR "/logo.png"));
    QVERIFY(image.startsWith("\x89PNG\r\n\x1A\n"));
    QTest::newRow("an image renamed .asl")
        << image << u"windows-1251"_s << 0 << 0 << noName << none << none;

    QTest::newRow("invalid UTF-8 is read as Windows-1251")
        << QByteArray("Name = \"Caf\xC3\"\r\nSmiley = \"\xE9t\xE9.gif\", 0, \"\xC3(\", \":)\"\r\n")
        << u"windows-1251"_s << 1 << 0 << u"CafГ"_s
        << QStringList { u"йtй.gif"_s, u"0"_s, u"Г("_s, u":)"_s }
        << QStringList { u"йtй.gif"_s, u"0"_s, u"Г("_s, u":)"_s };

    const QString cyrillic
        = u"Name = \"Мои смайлы\"\r\nSmiley = \"улыбка.gif\", 0, \":) :-)\", \":)\"\r\n"
          u"Smiley = \"wink.gif\", 1, \";)\", \";)\"\r\n"_s;
    const QStringList smile { u"улыбка.gif"_s, u"0"_s, u":) :-)"_s, u":)"_s };
    const QStringList wink { u"wink.gif"_s, u"1"_s, u";)"_s, u";)"_s };
    QTest::newRow("UTF-16 LE with a mark") << utf16(cyrillic, false) << u"utf-16le-bom"_s << 2 << 0
                                           << u"Мои смайлы"_s << smile << wink;
    QTest::newRow("UTF-16 BE with a mark")
        << utf16(cyrillic, true) << u"utf-16be-bom"_s << 2 << 0 << u"Мои смайлы"_s << smile << wink;

    const QByteArray tenMegabytes(10 * 1024 * 1024, 'x');
    const QStringList huge { u"a.gif"_s, u"0"_s, QString::fromLatin1(tenMegabytes), u":)"_s };
    QTest::newRow("a single line of 10 MB")
        << QByteArray("Smiley = \"a.gif\", 0, \"" + tenMegabytes + "\", \":)\"")
        << u"windows-1251"_s << 1 << 0 << noName << huge << huge;

    QTest::newRow("100,000 entries")
        << entryLines(100000) << u"windows-1251"_s << 32767 << 67233 << noName
        << QStringList { u"0.gif"_s, u"0"_s, u":)"_s, u":)"_s }
        << QStringList { u"32766.gif"_s, u"0"_s, u":)"_s, u":)"_s };

    QTest::newRow("an empty file")
        << QByteArray() << u"windows-1251"_s << 0 << 0 << noName << none << none;

    QTest::newRow("only CR characters")
        << QByteArray(4096, '\r') << u"windows-1251"_s << 0 << 0 << noName << none << none;

    const QByteArray quotes(10000, '"');
    const QStringList emptyFields { QString(), QString(), QString(), QString() };
    QTest::newRow("lines with 10,000 double quotes")
        << QByteArray("Name = " + quotes + "\r\nSmiley = " + quotes + "\r\n") << u"windows-1251"_s
        << 1 << 0 << u""_s << emptyFields << emptyFields;
}

// Each file opens as the editor opens it: read from disk, no crash, and a result that says what
// the file held. Whatever was read also survives a save and a second read.
void TestBadInput::opens()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(int, count);
    QFETCH(int, leftOut);
    QFETCH(QString, name);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(u"bad.asl"_s);
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    SmilePack pack;
    pack.PackFile = fileName;
    const LoadResult result = LoadPack(pack);
    QCOMPARE(result.error.number, 0);
    QCOMPARE(encodingName(pack.encoding), encoding);
    QCOMPARE(int(pack.Count), count);
    QCOMPARE(pack.Items.size(), count);
    QCOMPARE(result.rows.size(), count);
    QCOMPARE(result.leftOut, leftOut);
    QCOMPARE(pack.namesHeader(HeaderField::Name), !name.isNull());
    QCOMPARE(pack.Name, name.isNull() ? QString() : name);
    if (count > 0) {
        QCOMPARE(itemText(pack.Items.constFirst()), first.join(u'|'));
        QCOMPARE(itemText(pack.Items.constLast()), last.join(u'|'));
    }

    const QString broken = roundTripViolation(bytes);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
