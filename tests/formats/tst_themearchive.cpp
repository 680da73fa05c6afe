// SPDX-License-Identifier: GPL-3.0-or-later
#include "archivemaking.h"
#include "formatstestdata.h"
#include "themearchive.h"
#include "themeimport.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Index = "<messaging-emoticon-map><emoticon file=\"smile.png\"><string>:)</string>"
                         "</emoticon></messaging-emoticon-map>";

} // namespace

Q_DECLARE_METATYPE(QList<Member>)
Q_DECLARE_METATYPE(ArchiveLimits)

class TestThemeArchive : public QObject
{
    Q_OBJECT

private slots:
    void hostileArchiveIsRefused_data();
    void hostileArchiveIsRefused();
    void memberNoLongerAFile();
    void secondReadOfTheNamesHoldsTheCap();
};

void TestThemeArchive::hostileArchiveIsRefused_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<ArchiveLimits>("limits");
    QTest::addColumn<QString>("reason");

    // Whatever escapes would land beside the folder the archive is unpacked into, or here.
    const QByteArray escaped = "t/../../grinwright-test-escaped.txt";
    const QByteArray absolute = (QDir::tempPath() + u"/grinwright-test-absolute.txt"_s).toUtf8();
    const Member index = file("t/emoticons.xml", Index);
    const Member smile = file("t/smile.png", fileBytes(picture("smile.png")));
    const ArchiveLimits standard;

    QTest::newRow("a \"..\" entry")
        << true << QList<Member> { index, smile, file(escaped, "x") } << standard << u"\"..\""_s;
    QTest::newRow("a \"..\" entry with backslashes, zip")
        << true << QList<Member> { index, smile, file("t\\..\\x.png", "x") } << standard
        << u"\"..\""_s;
    QTest::newRow("a \"..\" entry with backslashes, tar")
        << false << QList<Member> { index, smile, file("t\\..\\x.png", "x") } << standard
        << u"\"..\""_s;
    QTest::newRow("an absolute path")
        << false << QList<Member> { index, smile, file(absolute, "x") } << standard
        << u"absolute path"_s;
    QTest::newRow("a link out, then a file through it")
        << false
        << QList<Member> { index, linkTo("t/out", QDir::tempPath().toUtf8()),
               file("t/out/grinwright-test-through.txt", "x") }
        << standard << u"link"_s;
    QTest::newRow("a picture that is a link")
        << false << QList<Member> { index, linkTo("t/smile.png", "/etc/passwd") } << standard
        << u"link"_s;
    QTest::newRow("a hard link") << false
                                 << QList<Member> { index,
                                        hardLinkTo("t/smile.png", "/etc/passwd") }
                                 << standard << u"link"_s;
    QTest::newRow("a huge entry, packed small")
        << true << QList<Member> { index, file("t/smile.png", QByteArray((16 << 20) + 1, '\0')) }
        << standard << u"larger than"_s;
    QTest::newRow("more entries than the cap")
        << true << QList<Member> { index, smile, file("t/a", "a"), file("t/b", "b") }
        << ArchiveLimits { 3, 1 << 20, 1 << 20 } << u"more than 3 entries"_s;
    QTest::newRow("more bytes in total than the cap")
        << true
        << QList<Member> { index, file("t/a", QByteArray(600, 'a')),
               file("t/b", QByteArray(600, 'b')) }
        << ArchiveLimits { 100, 1000, 1000 } << u"larger than 1000 bytes unpacked"_s;
}

void TestThemeArchive::hostileArchiveIsRefused()
{
    QFETCH(bool, zip);
    QFETCH(QList<Member>, members);
    QFETCH(ArchiveLimits, limits);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString archive = dir.filePath(zip ? u"t.zip"_s : u"t.tar.gz"_s);
    QVERIFY(makeArchive(archive, zip, members));
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));

    const ImportResult imported = importTheme(archive, out + u"/pack.asl"_s, limits);
    QVERIFY(imported.error);
    QVERIFY2(imported.error.description.contains(reason), qPrintable(imported.error.description));
    QVERIFY(!imported.error.description.contains(u'\n'));
    QCOMPARE(filesBelow(out), QStringList());
    for (const char *name : { "grinwright-test-escaped.txt", "grinwright-test-absolute.txt",
             "grinwright-test-through.txt" })
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + u'/' + QLatin1StringView(name)));
}

// A picture checked as a file may be something else by the time it is packed: a FIFO then
// is refused at once, never waited on, and no package is left behind.
void TestThemeArchive::memberNoLongerAFile()
{
    QTemporaryDir dir;
    const QString smile = dir.filePath(u"smile.png"_s);
    QFile::copy(picture("smile.png"), smile);
    const QString fifo = dir.filePath(u"wink.png"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString archive = dir.filePath(u"t.zip"_s);

    const PackError error = writeThemeArchive(
        archive, ArchiveKind::Zip, u"t"_s, { { u"smile.png"_s, smile }, { u"wink.png"_s, fifo } });
    QCOMPARE(error.number, ErrorNumber::FileAccess);
    QVERIFY2(error.description.contains(u"cannot read "_s + fifo), qPrintable(error.description));
    QVERIFY(!QFileInfo::exists(archive));
}

// A name that is not UTF-8 has the names read once more, to choose their code page; passing
// over a gzip's entries inflates them, so that read holds the cap as well, before the entry
// that passes it is reached (which would be refused by its own size instead).
void TestThemeArchive::secondReadOfTheNamesHoldsTheCap()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.tar.gz"_s);
    archive *a = archive_write_new();
    // ustar keeps a name's bytes as they are, as old tools wrote them.
    archive_write_set_format_ustar(a);
    archive_write_add_filter_gzip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Member &m : { file("t/emoticons.xml", Index), file("t/\xa0.png", "x"),
             file("t/big", QByteArray(4 << 20, 0)), file("t/after", "x") }) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, m.path.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, m.data.size());
        ok = ok && archive_write_header(a, e) == ARCHIVE_OK
            && archive_write_data(a, m.data.constData(), m.data.size()) == m.data.size();
        archive_entry_free(e);
    }
    ok = ok && archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    QVERIFY(ok);
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const PackError error = extractThemeArchive(path, out, ArchiveLimits { 100, 1 << 20, 1 << 20 });
    QVERIFY2(error.description.contains(u"larger than 1048576 bytes unpacked"_s),
        qPrintable(error.description));
    QCOMPARE(error.number, ErrorNumber::OutOfMemory);
}

QTEST_GUILESS_MAIN(TestThemeArchive)
#include "tst_themearchive.moc"
