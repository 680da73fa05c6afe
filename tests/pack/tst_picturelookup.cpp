// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an entry's picture: "\" as separator, other letter case, the pack folder itself.
#include "picturelookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestPictureLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookUp_data();
    void lookUp();
    void emptyNamesNeedNoFile();

private:
    QTemporaryDir m_dir;
    // Shared by every row, as a walk over a pack shares it.
    FolderListings m_listings;
};

void TestPictureLookup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir root(m_dir.path());
    for (const QString &folder : { u"pack/img"_s, u"pack/Sub/Deep"_s, u"pack/dir.gif"_s, u"empty"_s,
             u"pack/FACES"_s, u"pack/Faces"_s })
        QVERIFY(root.mkpath(folder));
    for (const QString &file : { u"pack/img/smile.gif"_s, u"pack/img/Cool.PNG"_s,
             u"pack/Sub/Deep/x.gif"_s, u"pack/.hidden.gif"_s, u"top.gif"_s, u"empty/.only-hidden"_s,
             u"pack/img/wInk.gif"_s, u"pack/img/WINK.gif"_s, u"pack/img/Wink.gif"_s,
             u"pack/FACES/a.gif"_s, u"pack/Faces/a.gif"_s }) {
        QFile picture(root.filePath(file));
        QVERIFY(picture.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(
        root.filePath(u"pack/img/smile.gif"_s), root.filePath(u"pack/img/Linked.GIF"_s)));
    QCOMPARE(::mkfifo(QFile::encodeName(root.filePath(u"pipe"_s)).constData(), 0600), 0);
    QVERIFY(QFile::link(root.filePath(u"pipe"_s), root.filePath(u"pack/img/Pipe.gif"_s)));
}

void TestPictureLookup::lookUp_data()
{
    QTest::addColumn<QString>("packDir"); // below the temporary folder
    QTest::addColumn<QString>("path"); // %T is the temporary folder
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("file"); // below the temporary folder; empty: none

    const QString pack = u"pack/"_s;
    QTest::newRow("exact name") << pack << u"img\\smile.gif"_s << true << u"pack/img/smile.gif"_s;
    QTest::newRow("file in other case")
        << pack << u"img\\cool.png"_s << true << u"pack/img/Cool.PNG"_s;
    QTest::newRow("folder in other case")
        << pack << u"IMG\\SMILE.GIF"_s << true << u"pack/img/smile.gif"_s;
    QTest::newRow("each component in other case")
        << pack << u"sub\\DEEP\\X.GIF"_s << true << u"pack/Sub/Deep/x.gif"_s;
    QTest::newRow("slash as well") << pack << u"img/smile.gif"_s << true << u"pack/img/smile.gif"_s;
    QTest::newRow("parent folder") << pack << u"..\\TOP.gif"_s << true << u"top.gif"_s;
    QTest::newRow("trailing spaces")
        << pack << u"img\\smile.gif  "_s << true << u"pack/img/smile.gif"_s;
    // Only the joined name loses its outer spaces: one after the folder is part of the name.
    QTest::newRow("leading space") << pack << u" img\\smile.gif"_s << false << QString();
    QTest::newRow("trailing tab: only spaces are trimmed")
        << pack << u"img\\smile.gif\t"_s << false << QString();
    QTest::newRow("full path outside the pack")
        << pack << u"%T/pack/img/COOL.png"_s << true << u"pack/img/Cool.PNG"_s;
    QTest::newRow("missing") << pack << u"img\\gone.gif"_s << false << QString();
    QTest::newRow("missing folder") << pack << u"pics\\smile.gif"_s << false << QString();
    QTest::newRow("a folder, not a file") << pack << u"dir.gif"_s << false << QString();
    QTest::newRow("hidden file") << pack << u".hidden.gif"_s << false << QString();
    QTest::newRow("empty path: the folder holds a file")
        << u"pack/img/"_s << QString() << true << QString();
    QTest::newRow("empty path: only hidden files")
        << u"empty/"_s << QString() << false << QString();
    QTest::newRow("link to a file, in other case")
        << pack << u"IMG\\linked.gif"_s << true << u"pack/img/smile.gif"_s;
    QTest::newRow("link to a FIFO, in other case")
        << pack << u"img\\pipe.GIF"_s << false << QString();
    QTest::newRow("link to a FIFO, exact") << pack << u"img\\Pipe.gif"_s << false << QString();
    // Not whichever the folder lists first: the first by its characters, every time.
    QTest::newRow("names alike but for case")
        << pack << u"img\\wink.GIF"_s << true << u"pack/img/WINK.gif"_s;
    // The exact name wins over names alike but for case that sort before it.
    QTest::newRow("exact file among names alike but for case")
        << pack << u"img\\Wink.gif"_s << true << u"pack/img/Wink.gif"_s;
    QTest::newRow("exact folder among names alike but for case")
        << pack << u"Faces\\a.gif"_s << true << u"pack/Faces/a.gif"_s;
    QTest::newRow("folders alike but for case, neither exact")
        << pack << u"faces\\a.gif"_s << true << u"pack/FACES/a.gif"_s;
}

void TestPictureLookup::lookUp()
{
    QFETCH(QString, packDir);
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, file);

    path.replace(u"%T"_s, m_dir.path());
    const QString expected
        = file.isEmpty() ? QString() : QFileInfo(m_dir.filePath(file)).canonicalFilePath();
    // A walk over a whole pack reads each folder once; it must find what a single look-up finds.
    for (FolderListings *listings : { static_cast<FolderListings *>(nullptr), &m_listings }) {
        const PictureLookup lookup = lookUpPicture(m_dir.filePath(packDir) + u'/', path, listings);
        QCOMPARE(lookup.found, found);
        QCOMPARE(QFileInfo(lookup.fileName).canonicalFilePath(), expected);
    }
}

void TestPictureLookup::emptyNamesNeedNoFile()
{
    // A new entry of a pack not saved yet: nothing to look for, and nothing missing.
    const PictureLookup lookup = lookUpPicture(QString(), QString());
    QVERIFY(lookup.found);
    QVERIFY(lookup.fileName.isEmpty());
}

QTEST_GUILESS_MAIN(TestPictureLookup)
#include "tst_picturelookup.moc"
