// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a pack under a name of the user's choosing: the ending a typed name gets, and the
// pictures of a pack saved into another folder.
#include "editorfixture.h"
#include "packbundle.h"
#include "packunpack.h"
#include "picturelookup.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(EDITOR_FIXTURES) + u'/' + name;
}

// Every file below folder with its bytes, by its path there: what a save must leave alone.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

using Files = QMap<QString, QByteArray>;

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// A pack in old/ whose pictures are found in every way a look-up finds one, and some it does
// not find or that lie outside its folder.
struct MovingPack
{
    MovingPack()
    {
        const QString full = old(u"d.gif"_s);
        ok = writeFile(old(u"img/a.gif"_s), "GIF89a a")
            && writeFile(old(u"img/b.gif"_s), "GIF89a b") && writeFile(old(u"c.gif"_s), "GIF89a c")
            && writeFile(full, "GIF89a d") && writeFile(path(u"outside.gif"_s), "GIF89a out")
            && writeFile(pack(),
                "Name = \"Moving\"\r\n; kept as it is\r\n"
                "Smiley = \"img\\a.gif\", 0, \":a\", \":a\"\r\n"
                "Smiley = \"IMG\\B.GIF\", 0, \":b\", \":b\"\r\n"
                "Smiley* = \"c.gif\", 0, \":c\", \":c\"\r\n"
                "Smiley = \"img\\a.gif\", 0, \":a2\", \":a2\"\r\n"
                "Smiley = \"gone.gif\", 0, \":g\", \":g\"\r\n"
                "Smiley = \"..\\outside.gif\", 0, \":o\", \":o\"\r\n"
                    + QStringLiteral("Smiley = \"%1\", 0, \":d\", \":d\"\r\n").arg(full).toUtf8()
                    + "Smiley = \"\", 0, \":n\", \":n\"\r\n");
    }
    QString path(const QString &name) const { return root.filePath(name); }
    QString old(const QString &name) const { return path(u"old/"_s + name); }
    QString pack() const { return old(u"p.asl"_s); }

    QTemporaryDir root;
    bool ok = false;
};

} // namespace

class TestSaveAs : public QObject
{
    Q_OBJECT

private slots:
    void nameWithoutEndingGetsAsl_data();
    void nameWithoutEndingGetsAsl();
    void savedElsewhereOffersThePictures_data();
    void savedElsewhereOffersThePictures();
    void savedInItsOwnFolderAsksNothing();
};

void TestSaveAs::nameWithoutEndingGetsAsl_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    QTest::newRow("New") << u"mnu_F_N"_s << u"fresh"_s << u"fresh.asl"_s;
    QTest::newRow("Save As") << u"mnu_F_SA"_s << u"fresh"_s << u"fresh.asl"_s;
    QTest::newRow("Import's second step") << u"mnu_F_I"_s << u"fresh"_s << u"fresh.asl"_s;
    QTest::newRow("an ending of the user's own stays")
        << u"mnu_F_SA"_s << u"fresh.txt"_s << u"fresh.txt"_s;
    QTest::newRow("an ending in capitals stays")
        << u"mnu_F_SA"_s << u"fresh.ASL"_s << u"fresh.ASL"_s;
}

void TestSaveAs::nameWithoutEndingGetsAsl()
{
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    // A file of the name as typed is the user's, not the pack's.
    QVERIFY(writeFile(dir.filePath(u"fresh"_s), "mine"));
    const QString theme = dir.filePath(u"theme/theme"_s);
    QVERIFY(writeFile(theme, "Name=Smiles\n\n[default]\nsmile.gif :)\n"));
    QVERIFY(writeFile(dir.filePath(u"theme/smile.gif"_s), readFile(fixture(u"img/smile.gif"_s))));
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ QString() })));

    Editor editor;
    if (command != u"mnu_F_N")
        editor.openFile(dir.filePath(u"p.asl"_s));
    if (command == u"mnu_F_I")
        editor.dialog.answer(theme);
    editor.dialog.answer(dir.filePath(typed));
    editor.choose(command);

    const QString file = dir.filePath(saved);
    QCOMPARE(editor.window->pack().PackFile, file);
    QCOMPARE(editor.caption(), u"Grinwright "_s + saved);
    QVERIFY(QFileInfo(file).isFile());
    QCOMPARE(readFile(dir.filePath(u"fresh"_s)), QByteArray("mine"));
    QCOMPARE(editor.dialog.shown.constLast().look.defaultSuffix, u"asl"_s);
    QCOMPARE(editor.messages.texts(), QStringList());
    if (!saved.endsWith(u".asl"_s))
        return;
    // Open's own filter shows it, and our own unpack takes its bundle.
    QVERIFY(QDir(dir.path()).entryList({ u"*.asl"_s }, QDir::Files).contains(saved));
    const QString archive = dir.filePath(u"fresh.zip"_s);
    const BundleResult bundled = bundlePack(file, archive);
    QVERIFY2(!bundled.error && bundled.problems.isEmpty(),
        qPrintable(bundled.error.description + bundled.problems.join(u'\n')));
    const UnpackResult unpacked = unpackPack(archive, dir.filePath(u"out"_s));
    QVERIFY2(!unpacked.error, qPrintable(unpacked.error.description));
    QCOMPARE(readFile(unpacked.packFile), readFile(file));
}

void TestSaveAs::savedElsewhereOffersThePictures_data()
{
    QTest::addColumn<int>("answer"); // MessageBox::Answer: Save copies, Discard keeps the paths
    QTest::addColumn<Files>("there"); // in new/ before the save
    QTest::addColumn<QStringList>("copied"); // pictures of old/ that must be in new/ after it
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("failure"); // the box shown, when the copy fails

    const QMap<QString, QByteArray> theirs { { u"c.gif"_s, "theirs" } };
    QMap<QString, QByteArray> withFolder = theirs;
    withFolder.insert(u"img/other.gif"_s, "kept");
    QMap<QString, QByteArray> fileInTheWay = theirs;
    fileInTheWay.insert(u"img"_s, "a file, not a folder");
    const QStringList both { u"img/a.gif"_s, u"img/b.gif"_s };

    QTest::newRow("copied, a folder the new one lacks made whole")
        << int(MessageBox::Answer::Save) << theirs << both << true << QString();
    QTest::newRow("copied into a folder that holds others")
        << int(MessageBox::Answer::Save) << withFolder << both << true << QString();
    QTest::newRow("the paths kept")
        << int(MessageBox::Answer::Discard) << theirs << QStringList() << true << QString();
    QTest::newRow("cancelled") << int(MessageBox::Answer::Cancel) << theirs << QStringList()
                               << false << QString();
    QTest::newRow("a copy that fails saves nothing")
        << int(MessageBox::Answer::Save) << fileInTheWay << QStringList() << false
        << u"Картинки не скопированы и пакет не сохранён, ошибка 76:\n\nпапка не найдена"_s;
}

void TestSaveAs::savedElsewhereOffersThePictures()
{
    QFETCH(int, answer);
    QFETCH(Files, there);
    QFETCH(QStringList, copied);
    QFETCH(bool, saved);
    QFETCH(QString, failure);
    MovingPack moving;
    QVERIFY(moving.ok);
    const QString newDir = moving.path(u"new"_s);
    QVERIFY(QDir().mkpath(newDir));
    for (auto it = there.cbegin(); it != there.cend(); ++it)
        QVERIFY(writeFile(newDir + u'/' + it.key(), it.value()));
    const QMap<QString, QByteArray> oldBefore = filesBelow(moving.path(u"old"_s));

    Editor editor;
    editor.openFile(moving.pack());
    editor.messages.shown.clear();
    editor.messages.answers.append(MessageBox::Answer(answer));
    editor.dialog.answer(newDir + u"/p.asl"_s);
    editor.choose(u"mnu_F_SA"_s);

    // One question, naming the pictures the new folder would not find: a.gif and b.gif (c.gif
    // is found there, d.gif by its full path; gone.gif is nowhere, outside.gif outside).
    QCOMPARE(editor.messages.asked.size(), 1);
    const MessageBox::Question &question = editor.messages.asked.constFirst();
    QCOMPARE(question.text,
        u"Из папки «%1» не найти картинок пакета: 2. Скопировать их туда по тем же путям?"_s.arg(
            newDir));
    QCOMPARE(QStringList({ question.save, question.discard, question.cancel }),
        QStringList({ u"Скопировать"_s, u"Оставить пути"_s, u"Отмена"_s }));

    QMap<QString, QByteArray> expected = there;
    for (const QString &name : copied)
        expected.insert(name, oldBefore.value(name));
    if (saved)
        expected.insert(u"p.asl"_s, oldBefore.value(u"p.asl"_s));
    QCOMPARE(filesBelow(newDir), expected);
    QCOMPARE(filesBelow(moving.path(u"old"_s)), oldBefore);
    QCOMPARE(readFile(moving.path(u"outside.gif"_s)), QByteArray("GIF89a out"));
    // No staging folder is left behind.
    for (const QString &name : namesIn(newDir))
        QVERIFY2(!name.startsWith(u".grinwright"_s), qPrintable(name));

    QCOMPARE(editor.window->pack().PackFile, saved ? newDir + u"/p.asl"_s : moving.pack());
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    if (failure.isEmpty()) {
        QCOMPARE(editor.messages.texts(), QStringList());
    } else {
        QCOMPARE(editor.messages.texts(), QStringList { failure });
    }
    // Copied, the entries find their pictures from the new folder as from the old one.
    for (const QString &path : { u"img\\a.gif"_s, u"IMG\\B.GIF"_s })
        QCOMPARE(lookUpPicture(newDir + u'/', path).found, !copied.isEmpty());
}

void TestSaveAs::savedInItsOwnFolderAsksNothing()
{
    MovingPack moving;
    QVERIFY(moving.ok);
    const QByteArray bytes = readFile(moving.pack());
    Editor editor;
    editor.openFile(moving.pack());
    editor.dialog.answer(moving.old(u"copy.asl"_s));
    editor.choose(u"mnu_F_SA"_s);
    QVERIFY(editor.messages.asked.isEmpty());
    QCOMPARE(readFile(moving.old(u"copy.asl"_s)), bytes);
    QCOMPARE(readFile(moving.pack()), bytes);
}

QTEST_MAIN(TestSaveAs)
#include "tst_saveas.moc"
