// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and Close, with the file dialog and message box doubles.
#include "editorfixture.h"

#include <QTemporaryDir>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList NewHeader
    = { u"New Smile"_s, u"New Autor"_s, u"05.03.07"_s, u"1.0"_s, u"25,25"_s, u"=)"_s };
const QStringList NewEntry = { QString(), u"0"_s, u"=)"_s, u"=)"_s };

QStringList headerTexts(const Editor &editor)
{
    QStringList texts;
    for (const QString &name : { u"txt_Name"_s, u"txt_Autor"_s, u"txt_Date"_s, u"txt_Ver"_s,
             u"txt_SelSize"_s, u"txt_ButSmile"_s })
        texts.append(editor.box(name)->text());
    return texts;
}

QStringList headerFields(const SmilePack &pack)
{
    return { pack.Name, pack.Author, pack.Date, pack.Version, pack.SelectionSize,
        pack.ButtonSmiley };
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void newWithCancelledSave();
    void newWritesTheFile();
    void newOverAnOpenPackDropsIt();
    void saveWithoutFileRunsSaveAs();
    void saveRewritesWithoutDialog();
    void saveAsCancelledChangesNothing();
    void closeEmptiesEverything();
    void openShowsEntryZeroOfTheNewPack();
    void openCancelledChangesNothing();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void headerFieldsMissingFromFileAreEmpty();
    void saveWithoutEditGivesBackTheBytes_data();
    void saveWithoutEditGivesBackTheBytes();
    void writeFailureIsReported_data();
    void writeFailureIsReported();
    void tooManyEntries();
};

void TestFileCommands::newWithCancelledSave()
{
    Editor editor;
    editor.newCancelled();
    QCOMPARE(editor.dialog.shown.size(), 1);
    QVERIFY(editor.dialog.shown.at(0).save);
    QCOMPARE(editor.dialog.shown.at(0).filters, QStringList { u"Файл смайла (*.asl)"_s });
    QVERIFY(editor.messages.shown.isEmpty());

    QCOMPARE(headerTexts(editor), NewHeader);
    QCOMPARE(headerFields(editor.window->pack()), NewHeader);
    QCOMPARE(editor.entryTexts(), NewEntry);
    QCOMPARE(editor.rows(), QStringList { u"Smile № 1 - =)"_s });
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Count, 1);
    QCOMPARE(pack.SelIndex, 0);
    QCOMPARE(pack.Items.at(0), (SmileItem { QString(), u"0"_s, u"=)"_s, u"=)"_s }));
    QVERIFY(pack.PackFile.isEmpty());
    QVERIFY(pack.PackDir.isEmpty());
    QVERIFY(!editor.preview()->hasPicture());
    QCOMPARE(editor.caption(), u"Grinwright "_s);

    // A later Save has no file yet, so it asks for one.
    editor.dialog.cancel();
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(editor.dialog.shown.size(), 2);
    QVERIFY(editor.dialog.shown.at(1).save);
}

void TestFileCommands::newWritesTheFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"new.asl"_s);
    Editor editor;
    editor.dialog.answer(file);
    editor.choose(u"mnu_F_N"_s);
    QCOMPARE(readFile(file),
        QByteArray("Name = \"New Smile\"\r\n"
                   "Author = \"New Autor\"\r\n"
                   "Date = \"05.03.07\"\r\n"
                   "Version = \"1.0\"\r\n"
                   "SelectionSize = 25,25\r\n"
                   "ButtonSmiley = \"=)\"\r\n"
                   "\r\n"
                   "\r\n"
                   "Smiley = \"\", 0, \"=)\", \"=)\"\r\n"));
    QCOMPARE(editor.window->pack().PackDir, dir.path() + u'/');
    QCOMPARE(editor.window->pack().PackTitle, u"new.asl"_s);
    QCOMPARE(editor.caption(), u"Grinwright new.asl"_s);
}

void TestFileCommands::newOverAnOpenPackDropsIt()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"a.asl"_s), packOf({ u"x.gif"_s, u"y.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"a.asl"_s));
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QCOMPARE(editor.window->pack().SelIndex, 1);
    editor.messages.shown.clear();
    editor.newCancelled();
    QCOMPARE(headerTexts(editor), NewHeader);
    QCOMPARE(editor.entryTexts(), NewEntry);
    QCOMPARE(editor.rows(), QStringList { u"Smile № 1 - =)"_s });
    QCOMPARE(editor.window->pack().Items.size(), 1);
    // The title of the pack last opened stays in the caption.
    QCOMPARE(editor.caption(), u"Grinwright a.asl"_s);
}

void TestFileCommands::saveWithoutFileRunsSaveAs()
{
    QTemporaryDir dir;
    Editor editor;
    editor.newCancelled();
    editor.dialog.answer(dir.filePath(u"later.asl"_s));
    editor.choose(u"mnu_F_S"_s);
    QVERIFY(QFile::exists(dir.filePath(u"later.asl"_s)));
    QCOMPARE(editor.caption(), u"Grinwright later.asl"_s);
}

void TestFileCommands::saveRewritesWithoutDialog()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.asl"_s);
    QVERIFY(writeFile(file, packOf({ u"x.gif"_s })));
    Editor editor;
    editor.openFile(file);
    QTest::keyClicks(editor.box(u"txt_Name"_s), u" more"_s);
    const int dialogs = editor.dialog.shown.size();
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(editor.dialog.shown.size(), dialogs);
    QVERIFY(readFile(file).startsWith("Name = \"Pack more\"\r\n"));
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
}

void TestFileCommands::saveAsCancelledChangesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.asl"_s);
    QVERIFY(writeFile(file, packOf({ u"x.gif"_s })));
    Editor editor;
    editor.openFile(file);
    editor.dialog.cancel();
    editor.choose(u"mnu_F_SA"_s);
    QCOMPARE(editor.window->pack().PackFile, file);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    QVERIFY(editor.messages.texts().filter(u"^\\d+$"_s).isEmpty());

    // Save As to another name: the caption follows, the old file is left alone.
    const QByteArray before = readFile(file);
    editor.dialog.answer(dir.filePath(u"q.asl"_s));
    editor.choose(u"mnu_F_SA"_s);
    QCOMPARE(editor.caption(), u"Grinwright q.asl"_s);
    QCOMPARE(readFile(dir.filePath(u"q.asl"_s)), before);
}

void TestFileCommands::closeEmptiesEverything()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"x.gif"_s, u"y.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    editor.choose(u"mnu_F_C"_s);
    QCOMPARE(headerTexts(editor), QStringList(6));
    QCOMPARE(editor.entryTexts(), QStringList(4));
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(headerFields(pack), QStringList(6));
    QVERIFY(pack.Items.isEmpty());
    QVERIFY(pack.PackFile.isEmpty());
    QVERIFY(pack.PackDir.isEmpty());
    QCOMPARE(pack.PackTitle, u"p.asl"_s);
    QVERIFY(editor.frame()->isHidden());
    QCOMPARE(editor.caption(), u"Grinwright"_s);
}

void TestFileCommands::openShowsEntryZeroOfTheNewPack()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"first.asl"_s), packOf({ u"one.gif"_s })));
    QVERIFY(writeFile(dir.filePath(u"second.asl"_s),
        "Name = \"Second\"\r\nSmiley = \"two.gif\", 7, \":-)\", \":)\"\r\n"));
    Editor editor;
    editor.openFile(dir.filePath(u"first.asl"_s));
    QCOMPARE(editor.window->pack().SelIndex, 0);
    editor.openFile(dir.filePath(u"second.asl"_s));
    QCOMPARE(editor.entryTexts(), (QStringList { u"two.gif"_s, u"7"_s, u":-)"_s, u":)"_s }));
    QCOMPARE(editor.rows(), QStringList { u"Smile № 1 - :)"_s });
    QCOMPARE(editor.window->pack().PackDir, dir.path() + u'/');
    QCOMPARE(editor.caption(), u"Grinwright second.asl"_s);
    // Each showing of an entry whose picture is missing says so.
    QCOMPARE(editor.messages.texts(), QStringList(2, u"Путь к картинки неправильный!!"_s));
}

void TestFileCommands::openCancelledChangesNothing()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"x.gif"_s, u"y.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    editor.messages.shown.clear();
    const QStringList entry = editor.entryTexts();
    editor.dialog.cancel();
    editor.choose(u"mnu_F_L"_s);
    QVERIFY(editor.messages.shown.isEmpty());
    QCOMPARE(editor.entryTexts(), entry);
    QCOMPARE(editor.rows().size(), 2);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
}

void TestFileCommands::failedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::newRow("missing file") << u"missing.asl"_s << u"53"_s;
    QTest::newRow("folder") << u"folder.asl"_s << u"75"_s;
    QTest::newRow("missing folder") << u"nowhere/p.asl"_s << u"76"_s;
    if (geteuid() != 0)
        QTest::newRow("no permission") << u"secret.asl"_s << u"70"_s;
    QTest::newRow("no entry") << u"header.asl"_s << u"380"_s;
}

void TestFileCommands::failedOpenChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QTemporaryDir dir;
    const QString packFile = dir.filePath(u"p.asl"_s);
    QVERIFY(writeFile(packFile, packOf({ u"x.gif"_s, u"y.gif"_s })));
    QDir(dir.path()).mkdir(u"folder.asl"_s);
    QVERIFY(writeFile(dir.filePath(u"secret.asl"_s), packOf({})));
    QFile::setPermissions(dir.filePath(u"secret.asl"_s), QFileDevice::Permissions());
    QVERIFY(writeFile(dir.filePath(u"header.asl"_s), "Author = \"Header only\"\r\n"));

    Editor editor;
    editor.openFile(packFile);
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QTest::keyClicks(editor.box(u"txt_Name"_s), u" edited"_s);
    QTest::keyClicks(editor.entryBox(2), u" edited"_s);
    const QStringList header = headerTexts(editor);
    const QStringList entry = editor.entryTexts();
    const QByteArray failedBefore = readFile(dir.filePath(name));
    editor.messages.shown.clear();
    editor.messages.answers = { MessageBox::Answer::Discard };

    editor.openFile(dir.filePath(name));
    QCOMPARE(editor.messages.texts(), QStringList { number });
    // The open pack stays under its own file name, with its edits, as the window showed it.
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.PackFile, packFile);
    QCOMPARE(pack.SelIndex, 1);
    QCOMPARE(headerTexts(editor), header);
    QCOMPARE(headerFields(pack), header);
    QCOMPARE(editor.entryTexts(), entry);
    QCOMPARE(editor.rows().size(), 2);
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);

    editor.messages.shown.clear();
    editor.choose(u"mnu_F_S"_s);
    QVERIFY(editor.messages.shown.isEmpty());
    const QByteArray saved = readFile(packFile);
    QVERIFY(saved.contains("Name = \"Pack edited\""));
    QVERIFY(saved.contains("\"s2 edited\""));
    QCOMPARE(readFile(dir.filePath(name)), failedBefore);
}

void TestFileCommands::headerFieldsMissingFromFileAreEmpty()
{
    QTemporaryDir dir;
    const QString second = dir.filePath(u"v.asl"_s);
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"x.gif"_s })));
    QVERIFY(writeFile(second, "Version = \"9\"\r\nSmiley = \"\", 0, \"\", \"\"\r\n"));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    editor.openFile(second);
    const QStringList expected = { QString(), QString(), QString(), u"9"_s, QString(), QString() };
    QCOMPARE(headerTexts(editor), expected);
    QCOMPARE(headerFields(editor.window->pack()), expected);

    // Nothing of the first pack's header reaches the second file.
    editor.choose(u"mnu_F_S"_s);
    const QByteArray saved = readFile(second);
    for (const char *first : { "Pack", "\"A\"", "01.02.03", "9,9", ":P" })
        QVERIFY2(!saved.contains(first), first);
}

void TestFileCommands::saveWithoutEditGivesBackTheBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rowToVisit");

    QTest::newRow("a pack in use: comments, LF, WindowSize, blank lines, a hidden entry")
        << QByteArray("; Faces\n; history\nName = \"F\"\nSelectionSize = 32, 32\n"
                      "WindowSize = 7, 4\n\nSmiley = \"a.gif\", 0, \":)\", \":)\"\n\n"
                      "Smiley* = \"b.gif\", 0, \":x\", \":x\"\n")
        << 1;
    QTest::newRow("a field longer than a line edit holds by default")
        << "Name = \"n\"\r\nSmiley = \"a.gif\", 0, \"" + QByteArray(40000, 'x') + "\", \"x\"\r\n"
        << 0;
}

void TestFileCommands::saveWithoutEditGivesBackTheBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rowToVisit);

    QTemporaryDir dir;
    const QString name = dir.filePath(u"p.asl"_s);
    QVERIFY(writeFile(name, file));
    Editor editor;
    editor.openFile(name);
    // Showing an entry sets every box; that alone is no edit.
    editor.list()->setFocus();
    for (int i = 0; i < rowToVisit; ++i)
        QTest::keyClick(editor.list(), Qt::Key_Down);
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(name), file);
}

void TestFileCommands::writeFailureIsReported_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("number");
    QTest::newRow("missing folder") << u"nowhere/p.asl"_s << u"76"_s;
    QTest::newRow("read-only file") << u"readonly.asl"_s << u"70"_s;
    QTest::newRow("folder in the way") << u"folder.asl"_s << u"75"_s;
}

void TestFileCommands::writeFailureIsReported()
{
    QFETCH(QString, target);
    QFETCH(QString, number);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"readonly.asl"_s), "old bytes"));
    QFile::setPermissions(dir.filePath(u"readonly.asl"_s), QFileDevice::ReadOwner);
    QDir(dir.path()).mkdir(u"folder.asl"_s);

    Editor editor;
    editor.newCancelled();
    editor.dialog.answer(dir.filePath(target));
    editor.choose(u"mnu_F_SA"_s);
    QCOMPARE(editor.messages.texts(), QStringList { number });
    QCOMPARE(editor.messages.shown.at(0).icon, MessageBox::Icon::None);
    // The names are taken, the caption is not updated.
    QCOMPARE(editor.window->pack().PackFile, dir.filePath(target));
    QCOMPARE(editor.caption(), u"Grinwright "_s);
    QCOMPARE(readFile(dir.filePath(u"readonly.asl"_s)), QByteArray("old bytes"));
}

void TestFileCommands::tooManyEntries()
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < SmilePack::MaxCount + 5; ++i)
        paths.append(QString());
    QVERIFY(writeFile(dir.filePath(u"big.asl"_s), packOf(paths)));
    Editor editor;
    editor.openFile(dir.filePath(u"big.asl"_s));
    QCOMPARE(editor.window->pack().Count, SmilePack::MaxCount);
    QCOMPARE(editor.list()->rowCount(), SmilePack::MaxCount);
    QCOMPARE(editor.messages.texts().constLast(),
        u"Пакет содержит больше 32767 смайлов: 5 не загружено; в файле они сохранятся."_s);
    QCOMPARE(editor.messages.shown.constLast().icon, MessageBox::Icon::Information);

    editor.messages.shown.clear();
    editor.choose(u"mnu_S_A"_s);
    QCOMPARE(
        editor.messages.texts(), QStringList { u"Больше 32767 смайлов в пакете быть не может."_s });
    QCOMPARE(editor.window->pack().Count, SmilePack::MaxCount);
    QCOMPARE(editor.list()->rowCount(), SmilePack::MaxCount);

    // The entries left out are kept in the file.
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(dir.filePath(u"big.asl"_s)), packOf(paths));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
