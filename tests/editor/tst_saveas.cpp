// Saving a pack under a name of the user's choosing: the ending a typed name gets.
#include "editorfixture.h"
#include "packbundle.h"
#include "packunpack.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(EDITOR_FIXTURES) + u'/' + name;
}

} // namespace

class TestSaveAs : public QObject
{
    Q_OBJECT

private slots:
    void nameWithoutEndingGetsAsl_data();
    void nameWithoutEndingGetsAsl();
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

QTEST_MAIN(TestSaveAs)
#include "tst_saveas.moc"
