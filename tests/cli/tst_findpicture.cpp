/*
 * Checks that a picture path as a pack names it, with backslashes or slashes and in another letter
 * case, is found under its real name on disk. One small tree is made first and shared by the data
 * rows, which only read it. Each row gives a path and the file it should reach, compared as a full
 * path.
 */
#include "findpicture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFindPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findPicture_data();
    void findPicture();

private:
    QTemporaryDir m_dir;
};

void TestFindPicture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir root(m_dir.path());
    for (const QString &folder : { u"pack/img"_s, u"pack/Sub/Deep"_s, u"pack/dir.gif"_s })
        QVERIFY(root.mkpath(folder));
    for (const QString &file : { u"pack/img/smile.gif"_s, u"pack/img/Cool.PNG"_s,
             u"pack/Sub/Deep/x.gif"_s, u"top.gif"_s }) {
        QFile picture(root.filePath(file));
        QVERIFY(picture.open(QIODevice::WriteOnly));
    }
}

void TestFindPicture::findPicture_data()
{
    QTest::addColumn<QString>("path"); // %T is the temporary folder
    QTest::addColumn<QString>("found"); // below the temporary folder; empty: nothing found

    QTest::newRow("exact name") << u"img\\smile.gif"_s << u"pack/img/smile.gif"_s;
    QTest::newRow("file in other case") << u"img\\cool.png"_s << u"pack/img/Cool.PNG"_s;
    QTest::newRow("folder in other case") << u"IMG\\SMILE.GIF"_s << u"pack/img/smile.gif"_s;
    QTest::newRow("each component in other case")
        << u"sub\\DEEP\\X.GIF"_s << u"pack/Sub/Deep/x.gif"_s;
    QTest::newRow("slash as well") << u"img/smile.gif"_s << u"pack/img/smile.gif"_s;
    // The result must be the resolved path: pack/ and ..\TOP.gif give top.gif beside pack, with no
    // pack/.. left in it.
    QTest::newRow("parent folder") << u"..\\TOP.gif"_s << u"top.gif"_s;
    QTest::newRow("full path") << u"%T/pack/img/COOL.png"_s << u"pack/img/Cool.PNG"_s;
    QTest::newRow("missing") << u"img\\gone.gif"_s << QString();
    QTest::newRow("missing folder") << u"pics\\smile.gif"_s << QString();
    QTest::newRow("a folder, not a file") << u"dir.gif"_s << QString();
    QTest::newRow("empty path") << QString() << QString();
}

void TestFindPicture::findPicture()
{
    QFETCH(QString, path);
    QFETCH(QString, found);

    path.replace(u"%T"_s, m_dir.path());
    const QString packDir = m_dir.filePath(u"pack"_s) + u'/';
    // filePath() of an empty name gives the temporary folder itself, so nothing found is kept
    // apart as an empty string.
    const QString expected = found.isEmpty() ? QString() : m_dir.filePath(found);
    // The leading :: picks the free function, as the bare name here is the slot.
    QCOMPARE(::findPicture(packDir, path), expected);
}

QTEST_GUILESS_MAIN(TestFindPicture)
#include "tst_findpicture.moc"
