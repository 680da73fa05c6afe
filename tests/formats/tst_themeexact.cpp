// SPDX-License-Identifier: GPL-3.0-or-later
// Themes as real packs make them: their dates, pictures of one name in several folders, links
// out of a theme, header fields a pack leaves empty, indexes of many megabytes.
#include "formatregistry.h"
#include "formatstestdata.h"
#include "psiformat.h"
#include "themeexport.h"
#include "themeimport.h"
#include "themewarning.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool anyContains(const QStringList &lines, const QString &text)
{
    return std::any_of(
        lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(text); });
}

// Bytes of its own for each picture, so that one copied over another shows.
// A picture by its header (export takes nothing else), its bytes its own.
QByteArray pictureBytes(qsizetype entry)
{
    return QByteArray("GIF89a\x10\x00\x10\x00", 10) + "picture " + QByteArray::number(entry);
}

} // namespace

class TestThemeExact : public QObject
{
    Q_OBJECT

private slots:
    void psiDates_data();
    void psiDates();
    void exportWritesWhatThePackHolds_data();
    void exportWritesWhatThePackHolds();
    void linkOutOfTheThemeIsMissing();
    void largeIndexImportsBack();
};

void TestThemeExact::psiDates_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("iso"); // empty: not a date

    QTest::newRow("two digits each") << u"05.03.24"_s << u"2024-03-05"_s;
    QTest::newRow("one-digit month, four-digit year") << u"29.7.2014"_s << u"2014-07-29"_s;
    QTest::newRow("one digit each, two-digit year") << u"1.1.25"_s << u"2025-01-01"_s;
    QTest::newRow("four-digit year") << u"05.03.2009"_s << u"2009-03-05"_s;
    QTest::newRow("ISO") << u" 2024-03-05 "_s << u"2024-03-05"_s;
    QTest::newRow("no such day") << u"31.2.2024"_s << QString();
    QTest::newRow("three-digit year") << u"1.1.202"_s << QString();
    QTest::newRow("text") << u"spring 2024"_s << QString();
}

void TestThemeExact::psiDates()
{
    QFETCH(QString, date);
    QFETCH(QString, iso);
    QCOMPARE(PsiFormat::isoDate(date), iso);
}

void TestThemeExact::exportWritesWhatThePackHolds_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("folder"); // the theme folder's name
    QTest::addColumn<QStringList>("header"); // Name, Author, Date, Version when given
    QTest::addColumn<QStringList>("paths"); // each entry's picture, made with bytes of its own
    // Each entry's Smiles; the first code is pasted, or what stands before a "|".
    QTest::addColumn<QStringList>("smiles");
    QTest::addColumn<QStringList>("indexHas");
    QTest::addColumn<QStringList>("indexLacks");
    // A warning that must be there, or after "-" one that must not; empty: none of these.
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QStringList>("smilesBack"); // each entry's Smiles after import

    const QStringList header { u"Faces"_s, u"Ann"_s, QString() };
    const QStringList one { u"a.png"_s };
    const QStringList smile { u":)"_s };
    QTest::newRow("psi: a two-digit year, as an ISO date")
        << u"psi"_s << u"Faces"_s << QStringList { u"Faces"_s, u"Ann"_s, u"05.03.24"_s } << one
        << smile << QStringList { u"<creation>2024-03-05</creation>"_s } << QStringList()
        << QString() << smile;
    QTest::newRow("psi: a one-digit month")
        << u"psi"_s << u"Faces"_s << QStringList { u"Faces"_s, u"Ann"_s, u"29.7.2014"_s } << one
        << smile << QStringList { u"<creation>2014-07-29</creation>"_s } << QStringList()
        << QString() << smile;
    QTest::newRow("psi: a date that is none is left out")
        << u"psi"_s << u"Faces"_s << QStringList { u"Faces"_s, u"Ann"_s, u"31.02.2024"_s } << one
        << smile << QStringList() << QStringList { u"<creation>"_s }
        << u"Date not kept: \"31.02.2024\" is not a date"_s << smile;
    QTest::newRow("pidgin: no author invented")
        << u"pidgin"_s << u"Faces"_s << QStringList { u"Faces"_s, QString(), QString() } << one
        << smile << QStringList { u"Name=Faces\n"_s } << QStringList { u"Author"_s } << QString()
        << smile;
    QTest::newRow("pidgin: markup in a header value")
        << u"pidgin"_s << u"Faces"_s << QStringList { u"Faces"_s, u"A>B"_s, QString() } << one
        << smile << QStringList { u"Author=AB\n"_s } << QStringList() << u"no markup"_s << smile;
    QTest::newRow("pidgin: a code ending in \\ before another")
        << u"pidgin"_s << u"Faces"_s << header << one << QStringList { u":\\ :-/"_s }
        << QStringList { u"a.png :\\\\ :-/\n"_s } << QStringList() << QString()
        << QStringList { u":\\ :-/"_s };
    QTest::newRow("kde: a code holding a control character")
        << u"kde"_s << u"Faces"_s << header << one << QStringList { u":) a\u0001b"_s }
        << QStringList { u"<string>:)</string>"_s } << QStringList { u"a\u0001b"_s }
        << u"codes holding control characters left out: 1"_s << smile;
    QTest::newRow("kde: a code holding the last control character")
        << u"kde"_s << u"Faces"_s << header << one << QStringList { u":) a\u001Fb"_s }
        << QStringList { u"<string>:)</string>"_s } << QStringList { u"a\u001Fb"_s }
        << u"codes holding control characters left out: 1"_s << smile;
    QTest::newRow("kde: the pasted code trimmed")
        << u"kde"_s << u"Faces"_s << header << one << QStringList { u" ;) |:) ;)"_s }
        << QStringList { u"<string>;)</string>"_s, u"<string>:)</string>"_s }
        << QStringList { u"<string> "_s, u" </string>"_s } << QString()
        << QStringList { u";) :)"_s };
    QTest::newRow("psi: the version trimmed")
        << u"psi"_s << u"Faces"_s << QStringList { u"Faces"_s, u"Ann"_s, QString(), u" 1.0 "_s }
        << one << smile << QStringList { u"<version>1.0</version>"_s } << QStringList()
        << u"the version holds no spaces"_s << smile;
    // Pidgin keeps 63 bytes of a word: a code of 32 Cyrillic letters is 64 bytes, one of 31
    // and an ASCII letter exactly 63.
    QTest::newRow("pidgin: a code of 64 bytes in 32 letters")
        << u"pidgin"_s << u"Faces"_s << header << one << QStringList { QString(32, u'ж') }
        << QStringList() << QStringList() << u"Pidgin cuts words past 63 bytes"_s
        << QStringList { QString(32, u'ж') };
    QTest::newRow("pidgin: a code of exactly 63 bytes")
        << u"pidgin"_s << u"Faces"_s << header << one << QStringList { QString(31, u'ж') + u'x' }
        << QStringList() << QStringList() << u"-Pidgin cuts words"_s
        << QStringList { QString(31, u'ж') + u'x' };
    QTest::newRow("kde: a folder of another name than the pack's")
        << u"kde"_s << u"Other"_s << header << one << smile << QStringList() << QStringList()
        << u"header fields not kept: Name"_s << smile;
    QTest::newRow("kde: one name in two folders")
        << u"kde"_s << u"Faces"_s << header
        << QStringList { u"s1\\Happy.png"_s, u"s2\\Happy.png"_s }
        << QStringList { u":)"_s, u";)"_s }
        << QStringList { u"file=\"Happy.png\""_s, u"file=\"Happy-2.png\""_s } << QStringList()
        << QString() << QStringList { u":)"_s, u";)"_s };
    QTest::newRow("kde: names that differ in letter case only")
        << u"kde"_s << u"Faces"_s << header
        << QStringList { u"s1\\Happy.png"_s, u"s2\\happy.PNG"_s }
        << QStringList { u":)"_s, u";)"_s }
        << QStringList { u"file=\"Happy.png\""_s, u"file=\"happy-2.PNG\""_s } << QStringList()
        << QString() << QStringList { u":)"_s, u";)"_s };
    QTest::newRow("adium: pictures that differ in their ending only")
        << u"adium"_s << u"Faces.AdiumEmoticonset"_s << header
        << QStringList { u"smile.png"_s, u"smile.gif"_s } << QStringList { u":)"_s, u";)"_s }
        << QStringList { u"<string>smile</string>"_s, u"<string>smile 2</string>"_s }
        << QStringList() << QString() << QStringList { u":)"_s, u";)"_s };
}

void TestThemeExact::exportWritesWhatThePackHolds()
{
    QFETCH(QString, format);
    QFETCH(QString, folder);
    QFETCH(QStringList, header);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, smiles);
    QFETCH(QStringList, indexHas);
    QFETCH(QStringList, indexLacks);
    QFETCH(QString, warning);
    QFETCH(QStringList, smilesBack);

    QTemporaryDir dir;
    SmilePack pack;
    pack.PackDir = dir.filePath(u"pack/"_s);
    pack.Name = header[0];
    pack.Author = header[1];
    pack.Date = header[2];
    pack.Version = header.value(3);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QVERIFY(writeBytes(pack.PackDir + QString(paths[i]).replace(u'\\', u'/'), pictureBytes(i)));
        const bool pasteGiven = smiles[i].contains(u'|');
        const QString codes = smiles[i].section(u'|', -1);
        pack.Items.append({ paths[i], u"0"_s, codes,
            pasteGiven ? smiles[i].section(u'|', 0, 0) : codes.section(u' ', 0, 0) });
    }
    pack.Count = qint16(pack.Items.size());

    const QString theme = dir.filePath(u"themes/"_s + folder);
    QVERIFY(QDir().mkpath(dir.filePath(u"themes"_s)));
    const ThemeFormat *written = themeFormat(format);
    QVERIFY(written);
    const ExportResult exported = exportPack(pack, *written, theme, false);
    QVERIFY2(!exported.error, qPrintable(exported.error.description));
    const QString index = QString::fromUtf8(fileBytes(theme + u'/' + written->indexFile()));
    for (const QString &text : indexHas)
        QVERIFY2(index.contains(text), qPrintable(text + u" not in\n"_s + index));
    for (const QString &text : indexLacks)
        QVERIFY2(!index.contains(text), qPrintable(text + u" in\n"_s + index));
    const bool absent = warning.startsWith(u'-');
    if (!warning.isEmpty())
        QVERIFY2(
            anyContains(englishLines(exported.warnings), warning.sliced(absent ? 1 : 0)) != absent,
            qPrintable(englishLines(exported.warnings).join(u'\n')));
    // Every picture once, none copied over another.
    QCOMPARE(QDir(theme).entryList(QDir::Files).size(), paths.size() + 1);

    const ImportResult imported = importTheme(theme, dir.filePath(u"back.asl"_s));
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QCOMPARE(imported.pack.Items.size(), smilesBack.size());
    for (qsizetype i = 0; i < smilesBack.size(); ++i) {
        const SmileItem &item = imported.pack.Items[i];
        QCOMPARE(item.Smiles, smilesBack[i]);
        QCOMPARE(fileBytes(dir.filePath(QString(item.Path).replace(u'\\', u'/'))), pictureBytes(i));
    }
}

void TestThemeExact::linkOutOfTheThemeIsMissing()
{
    QTemporaryDir dir;
    const QByteArray secret = "not part of the theme";
    QVERIFY(writeBytes(dir.filePath(u"private/key.png"_s), secret));
    const QString theme = dir.filePath(u"theme"_s);
    QVERIFY(writeBytes(theme + u"/emoticons.xml"_s,
        "<messaging-emoticon-map><emoticon file=\"in.png\"><string>:)</string></emoticon>"
        "<emoticon file=\"out.png\"><string>;)</string></emoticon></messaging-emoticon-map>"));
    QVERIFY(copyPicture("smile.png", theme + u"/in.png"_s));
    QVERIFY(QFile::link(dir.filePath(u"private/key.png"_s), theme + u"/out.png"_s));

    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const ImportResult imported = importTheme(theme, out + u"/pack.asl"_s);
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QCOMPARE(imported.pack.Items.size(), 1);
    QCOMPARE(imported.pack.Items[0].Smiles, u":)"_s);
    QVERIFY2(anyContains(englishLines(imported.warnings), u"missing: out.png"_s),
        qPrintable(englishLines(imported.warnings).join(u'\n')));
    for (const QString &file : filesBelow(out))
        QVERIFY2(fileBytes(out + u'/' + file) != secret, qPrintable(file));
}

void TestThemeExact::largeIndexImportsBack()
{
    // Long codes make an index of many megabytes, as a large pack with long fields does.
    QTemporaryDir dir;
    SmilePack pack;
    pack.PackDir = dir.filePath(u"pack/"_s);
    QVERIFY(copyPicture("smile.png", pack.PackDir + u"smile.png"_s));
    constexpr int Entries = 1200;
    for (int i = 0; i < Entries; ++i) {
        const QString code = QString::number(i) + QString(8000, u'x');
        pack.Items.append({ u"smile.png"_s, u"0"_s, code, code });
    }
    pack.Count = Entries;
    const QString theme = dir.filePath(u"Long"_s);
    const ExportResult exported = exportPack(pack, *themeFormat(u"kde"), theme, false);
    QVERIFY2(!exported.error, qPrintable(exported.error.description));
    QVERIFY(QFileInfo(theme + u"/emoticons.xml"_s).size() > qint64(9) << 20);

    const ImportResult imported = importTheme(theme, dir.filePath(u"back.asl"_s));
    QVERIFY2(!imported.error, qPrintable(imported.error.description));
    QCOMPARE(imported.pack.Items.size(), Entries);
    QCOMPARE(imported.pack.Items.last().Smiles, pack.Items.last().Smiles);
}

QTEST_GUILESS_MAIN(TestThemeExact)
#include "tst_themeexact.moc"
