// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sharing commands: a pack packed for publishing, an archive opened, the
// preview's contact sheet.
#include "archivemaking.h"
#include "editorfixture.h"
#include "folderstate.h"
#include "plantedstaging.h"
#include "previewwindow.h"
#include "sharefixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QUrl>
#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Packs the fixture with the tool's own code path, through the window's command.
QString bundleThroughWindow(Editor &editor, const QString &archive, int filter)
{
    // The answer is laid down before the command is chosen, because the command asks for its file
    // name while it runs.
    editor.dialog.answer(archive, filter);
    editor.choose(u"mnu_F_B"_s);
    // This joins the text of the boxes held so far, not just this command's. A test that has seen
    // a box before clears messages.shown first when it compares the result.
    return editor.messages.texts().join(u'\n');
}

// Plays a drag by hand: first the enter event, then the drop. A window that refuses the enter is
// never sent the drop, as in a real drag, and false then means that the file was not taken.
bool dropOnWindow(Editor &editor, const QString &fileName)
{
    // Both events keep only a pointer to the data, so it has to outlive the two sendEvent calls.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(fileName) });
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    // sendEvent delivers at once and leaves the event with the caller, so it can live on the stack
    // and its accepted flag can be read on the next line.
    QApplication::sendEvent(editor.window.get(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(editor.window.get(), &dropped);
    return dropped.isAccepted();
}

PreviewWindow *openPreview(Editor &editor)
{
    editor.window->showPreview();
    return editor.find<PreviewWindow>(u"frm_Preview"_s);
}

// Asks for a sheet at fileName through the preview, the hidden entries too or not, and waits
// for the box that says how it ended.
QString sheetThroughPreview(Editor &editor, const QString &fileName, int filter, bool hidden)
{
    PreviewWindow *preview = openPreview(editor);
    childNamed<QCheckBox>(preview, u"chk_SheetHidden"_s)->setChecked(hidden);
    // The count is taken before the click, so a box that comes up during the click itself is
    // noticed as well as one that comes later.
    const qsizetype before = editor.messages.shown.size();
    editor.dialog.answer(fileName, filter);
    childNamed<QPushButton>(preview, u"cmd_SaveSheet"_s)->click();
    // The sheet may still be in the making when the click returns, so the event loop runs for up
    // to 60 seconds. On a timeout the marker text makes the caller's comparison fail readably,
    // instead of taking the last item of a list that may be empty.
    if (!QTest::qWaitFor([&] { return editor.messages.shown.size() > before; }, 60000))
        return u"<no box>"_s;
    return editor.messages.shown.constLast().text;
}

// Every file below folder by its path there, hidden ones too.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Folders are listed along with files, so even an empty folder left behind makes two listings
    // differ.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, and callers compare whole lists.
    files.sort();
    return files;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each test once per row of the
// slot with the same name and "_data". The tests share no members: each makes its own temporary
// folder and its own Editor, so any of them can run alone.
class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    void bundleSavesFirstThenPacksWhatIsOnDisk();
    void bundleOfAnIncompletePackIsOneBox();
    void bundleOfAPictureUnpackWouldRefuseIsOneBox();
    void outputThatWouldLoseAFileIsOneBox_data();
    void outputThatWouldLoseAFileIsOneBox();
    void zipFromTheWindowIsTheSameInAnotherTimeZone();
    void bundleOfAPackPastTheCapSaysCountAndCap_data();
    void bundleOfAPackPastTheCapSaysCountAndCap();
    void bundleProblemsFromAnOlderLanguageFile();
    void archiveOpensAsOpenWould_data();
    void archiveOpensAsOpenWould();
    void archiveThatIsRefusedChangesNothing();
    void archiveHoldingAStagingFolderIsRefused();
    void archiveMadeOnWindowsOpensWithItsPictures();
    void archiveOfSeveralPacksOffersTheirNames_data();
    void archiveOfSeveralPacksOffersTheirNames();
    void archiveWithoutAPackToOpenSaysWhy_data();
    void archiveWithoutAPackToOpenSaysWhy();
    void previewSavesTheSheet_data();
    void previewSavesTheSheet();
    void previewSheetSaysWhatItLeftOut_data();
    void previewSheetSaysWhatItLeftOut();
    void previewSheetStopsWithoutWriting_data();
    void previewSheetStopsWithoutWriting();
    void stagingFolderLeftAloneIsShown_data();
    void stagingFolderLeftAloneIsShown();
};

// An edit is left unsaved and the question is answered with Save. The archive must then hold the
// edited pack exactly as it now lies on disk.
void TestPublish::bundleSavesFirstThenPacksWhatIsOnDisk()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    Editor editor;
    editor.openFile(pack.pack());
    editor.box(u"txt_Autor"_s)->setText(u"Bob"_s);
    editor.messages.answers.append(MessageBox::Answer::Save);

    // The name has no ending here. Filter 1 adds ".tar.gz", so "out" becomes "out.tar.gz"; further
    // down filter 0 turns "again" into "again.zip".
    const QString shown = bundleThroughWindow(editor, pack.path(u"out"_s), 1);
    QCOMPARE(editor.messages.asked.size(), 1);
    const QString archive = pack.path(u"out.tar.gz"_s);
    QCOMPARE(shown, u"Архив записан: "_s + archive);
    const QMap<QString, QByteArray> entries = readArchive(archive);
    // The keys of a QMap come sorted, so the fixture's list of members has to be in that same
    // order.
    QCOMPARE(entries.keys(), pack.members());
    QVERIFY(entries.value(u"Faces/Faces.asl"_s).contains("Author = \"Bob\""));
    // The check above shows that the edit reached the archive. This one shows that it reached the
    // disk too, with the same bytes in both places.
    QCOMPARE(entries.value(u"Faces/Faces.asl"_s), readFile(pack.pack()));

    // Nothing unsaved: no question, and the zip filter's ending.
    editor.messages.shown.clear();
    bundleThroughWindow(editor, pack.path(u"again"_s), 0);
    // The list of questions keeps growing over the test, so a size still at 1 means that the
    // second bundle asked nothing.
    QCOMPARE(editor.messages.asked.size(), 1);
    QCOMPARE(readArchive(pack.path(u"again.zip"_s)).keys(), pack.members());
}

void TestPublish::bundleOfAnIncompletePackIsOneBox()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    QVERIFY(writeFile(pack.pack(),
        readFile(pack.pack()) + "Smiley = \"img\\gone.png\", 0, \":a\", \":a\"\r\n"
            + "Smiley = \"..\\x.png\", 0, \":b\", \":b\"\r\n"));
    Editor editor;
    editor.openFile(pack.pack());
    const QString shown = bundleThroughWindow(editor, pack.path(u"out.zip"_s), 0);
    QCOMPARE(editor.messages.shown.size(), 1);
    // In the interface's words, not the tool's.
    QCOMPARE(shown,
        u"Пакет не упакован. Что в нём нужно исправить:\n\n"
        "Smile № 6, строка 11: картинки нет: img\\gone.png\n"
        "Smile № 7, строка 12: картинка вне папки пакета: ..\\x.png"_s);
    // One bad entry is enough to stop the whole bundle, and then no file may appear under the
    // chosen name.
    QVERIFY(!QFileInfo::exists(pack.path(u"out.zip"_s)));

    // A moved entry is named by the number its row keeps; the move is saved first.
    QTest::keyClick(editor.list(), Qt::Key_End);
    editor.choose(u"mnu_S_H"_s);
    // The box of the first attempt is dropped, so that the next comparison sees only the second
    // one.
    editor.messages.shown.clear();
    QCOMPARE(editor.rows().mid(5), QStringList({ u"Smile № 7 - :b"_s, u"Smile № 6 - :a"_s }));
    // The move counts as an unsaved change, so the command asks before it packs. The line numbers
    // in the box are those of the file after this save.
    editor.messages.answers.append(MessageBox::Answer::Save);
    QCOMPARE(bundleThroughWindow(editor, pack.path(u"out.zip"_s), 0),
        u"Пакет не упакован. Что в нём нужно исправить:\n\n"
        "Smile № 7, строка 11: картинка вне папки пакета: ..\\x.png\n"
        "Smile № 6, строка 12: картинки нет: img\\gone.png"_s);
}

// A picture unpack would refuse is refused by bundle too, in the interface's words.
void TestPublish::bundleOfAPictureUnpackWouldRefuseIsOneBox()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    QFile big(pack.file(u"img/big.png"_s));
    // 16 << 20 is 16777216, the limit named in the box, so the file is a single byte too long.
    // resize gives it that length without any picture data being written.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize((qint64(16) << 20) + 1));
    big.close();
    QVERIFY(writeFile(
        pack.pack(), readFile(pack.pack()) + "Smiley = \"img\\big.png\", 0, \":a\", \":a\"\r\n"));
    Editor editor;
    editor.openFile(pack.pack());
    const QString shown = bundleThroughWindow(editor, pack.path(u"out.zip"_s), 0);
    QCOMPARE(editor.messages.shown.size(), 1);
    QCOMPARE(shown,
        u"Пакет не упакован. Что в нём нужно исправить:\n\n"
        "Smile № 6, строка 11: картинка больше 16777216 байт, такую распаковка не примет: "
        "img\\big.png"_s);
    QVERIFY(!QFileInfo::exists(pack.path(u"out.zip"_s)));
}

// A language file of before the entries were named gives its own line, and no warning.
void TestPublish::bundleProblemsFromAnOlderLanguageFile()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    QVERIFY(writeFile(
        pack.pack(), readFile(pack.pack()) + "Smiley = \"img\\gone.png\", 0, \":a\", \":a\"\r\n"));
    const QString lang = pack.path(u"Lang.ini"_s);
    // This text has places for two values only, the line and the picture, so the entry's own name
    // has nowhere to go in it.
    QVERIFY(writeFile(lang, "[Menu]\r\nFile=File\r\n[Failure]\r\nPicture missing=line %1: %2\r\n"));
    // QString::arg warns of arguments missing when it gets more values than the text has places.
    // Any warning with that word fails the test, and the rule has to be set before the code that
    // might give one runs.
    QTest::failOnWarning(QRegularExpression(u"argument"_s));
    Editor editor(lang);
    editor.openFile(pack.pack());
    editor.messages.shown.clear();
    const QString shown = bundleThroughWindow(editor, pack.path(u"out.zip"_s), 0);
    // Only the end is compared, since the language file has no text for the lead-in. The blank
    // line before it shows that the problem is the first and only one listed.
    QVERIFY2(shown.endsWith(u"\n\nline 11: img\\gone.png"_s), qPrintable(shown));
}

void TestPublish::outputThatWouldLoseAFileIsOneBox_data()
{
    QTest::addColumn<bool>("sheet"); // the preview's sheet, else the pack's bundle
    QTest::addColumn<QString>("outName"); // in the pack's folder
    QTest::addColumn<QString>("box");
    // Each expected box is put together from the command's own lead-in and one of two reasons,
    // because the bundle and the sheet must refuse the same targets in the same words.
    const QString bundle = u"Упаковать не удалось, ошибка 75:\n\n"_s;
    const QString sheet = u"Сохранить не удалось, ошибка 75:\n\n"_s;
    const QString link
        = u"это ссылка: записывается только обычный файл, не тот, на который она указывает"_s;
    const QString own = u"это сам пакет или одна из его картинок: они остаются как есть"_s;
    QTest::newRow("bundle onto a link") << false << u"victim.zip"_s << bundle + link;
    // The dialog's name gets an archive's ending: only files named so can be hit.
    QTest::newRow("bundle onto a hard link to the pack") << false << u"hard.zip"_s << bundle + own;
    QTest::newRow("bundle onto a picture") << false << u"img/smile.tar.gz"_s << bundle + own;
    QTest::newRow("sheet onto a link") << true << u"victim.png"_s << sheet + link;
    QTest::newRow("sheet onto a picture") << true << u"img/smile.png"_s << sheet + own;
}

// Each target is a name under which writing would destroy something of the user's. The command has
// to refuse with one box and leave the whole folder as it was.
void TestPublish::outputThatWouldLoseAFileIsOneBox()
{
    QFETCH(bool, sheet);
    QFETCH(QString, outName);
    QFETCH(QString, box);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QVERIFY(writeFile(pack.file(u"victim.txt"_s), "mine"));
    // On Unix these are symbolic links. Both lead to a file that has nothing to do with the pack,
    // and their endings suit the bundle's dialog and the sheet's, so neither name is changed on
    // the way.
    QVERIFY(QFile::link(pack.file(u"victim.txt"_s), pack.file(u"victim.zip"_s)));
    QVERIFY(QFile::link(pack.file(u"victim.txt"_s), pack.file(u"victim.png"_s)));
    // The bundle can only hit names with an archive's ending, so a picture is given one. The line
    // added to the pack below makes it one of the pack's pictures.
    QVERIFY(writeFile(pack.file(u"img/smile.tar.gz"_s), solidPng(Qt::red)));
    QVERIFY(writeFile(pack.pack(),
        readFile(pack.pack()) + "Smiley = \"img\\smile.tar.gz\", 0, \":t\", \":t\"\r\n"));
    // A hard link is a second name of the same file: it is no symbolic link, and its path differs
    // from the pack's, so neither would give it away. It is made after the last write to the pack,
    // so both names still mean one file even if a write replaces the file.
    QCOMPARE(::link(QFile::encodeName(pack.pack()).constData(),
                 QFile::encodeName(pack.file(u"hard.zip"_s)).constData()),
        0);
    // The state is taken once all the links and files are in place and before the editor starts,
    // so any later difference comes from the editor.
    const QMap<QString, QByteArray> before = folderState(pack.root.path());
    Editor editor;
    editor.openFile(pack.pack());
    if (sheet) {
        editor.window->showPreview();
        auto *preview = editor.find<PreviewWindow>(u"frm_Preview"_s);
        QVERIFY(preview);
        editor.dialog.answer(pack.file(outName), 0);
        // The boxes are counted right after this click with no waiting, so the refusal has to come
        // within the click, before any work that goes on behind it.
        childNamed<QPushButton>(preview, u"cmd_SaveSheet"_s)->click();
    } else {
        bundleThroughWindow(editor, pack.file(outName), 0);
    }
    QCOMPARE(editor.messages.shown.size(), 1);
    QCOMPARE(editor.messages.shown.constFirst().text, box);
    QCOMPARE(folderState(pack.root.path()), before);
}

// A zip entry carries its time as plain local time without a zone, so the same pack could give
// other bytes elsewhere. The test packs once ten hours east and once in UTC and compares the two
// files.
void TestPublish::zipFromTheWindowIsTheSameInAnotherTimeZone()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    Editor editor;
    editor.openFile(pack.pack());
    // A null result means that TZ was not set at all, while an empty one means set to nothing. The
    // two are put back differently below.
    const QByteArray zone = qgetenv("TZ");
    // In this notation the sign is turned round: "XYZ-10" is a zone ten hours ahead of UTC. The C
    // library takes up a changed TZ for certain only after tzset.
    qputenv("TZ", "XYZ-10");
    tzset();
    bundleThroughWindow(editor, pack.path(u"east.zip"_s), 0);
    qputenv("TZ", "UTC0");
    tzset();
    bundleThroughWindow(editor, pack.path(u"utc.zip"_s), 0);
    // The zone is put back before the first check, because a failing check returns from the
    // function at once and would leave the later tests in the wrong zone.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    // This shows that there is a full archive to compare, for two empty results would be equal as
    // well.
    QCOMPARE(readArchive(pack.path(u"utc.zip"_s)).keys(), pack.members());
    QVERIFY(readFile(pack.path(u"east.zip"_s)) == readFile(pack.path(u"utc.zip"_s)));
}

// A text of two values takes each where its language puts it: the Russian one names the cap
// first, yet its values are the count and the cap, as in English.
void TestPublish::bundleOfAPackPastTheCapSaysCountAndCap_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("line");
    QTest::newRow("Russian") << QString() << u"строк смайлов сверх 32767 не прочитано: 3"_s;
    // The macro stands for a plain string literal. Set between u"" and ""_s, the three are joined
    // into one UTF-16 literal that makes a QString.
    QTest::newRow("English") << u"" ENGLISH_LANG_INI ""_s
                             << u"3 entry lines past the 32767 a pack holds are not read"_s;
}

void TestPublish::bundleOfAPackPastTheCapSaysCountAndCap()
{
    QFETCH(QString, langFile);
    QFETCH(QString, line);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QByteArray bytes = "Name = \"Big\"\r\n";
    // This makes 32770 entry lines against a cap of 32767, so 3 are left over: the two numbers
    // that the box has to put in the right places.
    for (int i = 0; i < SmilePack::MaxCount + 3; ++i)
        bytes += "Smiley = \"\", 0, \":)\", \":)\"\r\n";
    QVERIFY(writeFile(pack.pack(), bytes));
    Editor editor(langFile);
    editor.openFile(pack.pack());
    const QString shown = bundleThroughWindow(editor, pack.path(u"out.zip"_s), 0);
    // The blank line directly before the text means that the box lists this problem alone, and
    // says nothing of the entries' empty picture names.
    QVERIFY2(shown.endsWith(u"\n\n"_s + line), qPrintable(shown));
    QVERIFY(!QFileInfo::exists(pack.path(u"out.zip"_s)));
}

void TestPublish::archiveOpensAsOpenWould_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Open's dialog") << u"open"_s;
    QTest::newRow("a file named at start or handed over") << u"named"_s;
    QTest::newRow("a drop") << u"drop"_s;
}

// The archive is made by one editor and opened by a second one in each of the three ways. All
// three must end in the same place, with the same rows and entries as the original.
void TestPublish::archiveOpensAsOpenWould()
{
    QFETCH(QString, how);
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"Faces.tar.gz"_s);
    Editor original;
    original.openFile(pack.pack());
    // The first 14 characters are the words up to and including the colon. They say that the
    // archive was written, whatever its path.
    QCOMPARE(bundleThroughWindow(original, archive, 1).left(14), u"Архив записан:"_s);

    Editor editor;
    if (how == u"open") {
        editor.openFile(archive);
        // One dialog serves for packs and archives alike, so the archive's filter has to be
        // offered beside the pack's.
        QCOMPARE(editor.dialog.shown.constFirst().filters,
            QStringList({ u"Файл смайла (*.asl)"_s, u"Архив пакета (*.zip *.tar.gz *.tgz)"_s }));
    } else if (how == u"named") {
        editor.window->openPackFile(archive);
    } else {
        QVERIFY(dropOnWindow(editor, archive));
    }
    // A folder named after the archive, beside it, as proposed and taken, asked for by a
    // dialog that says which step it is.
    QCOMPARE(editor.dialog.proposedFolders, QStringList { pack.path(u"Faces"_s) });
    QCOMPARE(editor.dialog.folderTitles, QStringList { u"Распаковать архив в папку"_s });
    // The path has the name three times: the folder named after the archive with all of ".tar.gz"
    // taken off, the archive's own top folder, and the pack in it.
    const QString unpacked = pack.path(u"Faces/Faces/Faces.asl"_s);
    QCOMPARE(editor.window->pack().PackFile, unpacked);
    QCOMPARE(editor.rows(), original.rows());
    QCOMPARE(editor.entryTexts(), original.entryTexts());
    QCOMPARE(readFile(unpacked), readFile(pack.pack()));
    // An archive that opens well says nothing; a box here would mean that something was left to
    // report.
    QVERIFY(editor.messages.shown.isEmpty());
}

void TestPublish::archiveThatIsRefusedChangesNothing()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"bad.zip"_s);
    // Unpacked into "into", the second name would go into "p", back out of it, and then out of
    // "into" as well. It would end up as escaped.txt beside the chosen folder, which is where the
    // last check looks.
    QVERIFY(makeArchive(
        archive, true, { file("p/p.asl", "Name = \"P\"\r\n"), file("p/../../escaped.txt", "x") }));
    Editor editor;
    editor.openFile(pack.pack());
    const QStringList rows = editor.rows();
    // This leaves an unsaved change. No answer is laid down for the question that follows, and
    // that counts as cancelling it.
    editor.box(u"txt_Autor"_s)->setText(u"Bob"_s);
    // The unsaved-changes question first; cancelled, nothing else happens.
    editor.window->openPackFile(archive);
    QCOMPARE(editor.messages.asked.size(), 1);
    QVERIFY(editor.dialog.proposedFolders.isEmpty());

    editor.messages.answers.append(MessageBox::Answer::Discard);
    // The folder does not exist yet, so the test can tell whether a refused archive leaves even an
    // empty one behind.
    editor.dialog.answerFolder(pack.path(u"into"_s));
    editor.window->openPackFile(archive);
    QCOMPARE(editor.messages.shown.size(), 1);
    QVERIFY2(editor.messages.shown.constFirst().text.startsWith(
                 u"Распаковать не удалось, ошибка 75:\n\nфайл не подходит"_s),
        qPrintable(editor.messages.shown.constFirst().text));
    // The changes were given up in the question, yet the refusal must leave the old pack open,
    // since there is no new one to take its place.
    QCOMPARE(editor.window->pack().PackFile, pack.pack());
    QCOMPARE(editor.rows(), rows);
    QVERIFY(!QFileInfo::exists(pack.path(u"into"_s)));
    QVERIFY(!QFileInfo::exists(pack.path(u"escaped.txt"_s)));
}

void TestPublish::archiveHoldingAStagingFolderIsRefused()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"Faces.zip"_s);
    // The pack in this archive is sound. Only the folder named like a staging folder, with its
    // lock and journal, stands against it, and the archive is refused as a whole rather than
    // unpacked without that folder.
    QVERIFY(makeArchive(archive, true,
        { file("Faces/Faces.asl", readFile(pack.pack())),
            file("Faces/.grinwright-export-AAAAAA/lock", {}),
            file("Faces/.grinwright-export-AAAAAA/journal", "[]") }));
    Editor editor;
    editor.dialog.answerFolder(pack.path(u"into"_s));
    editor.window->openPackFile(archive);
    QCOMPARE(editor.messages.shown.size(), 1);
    QVERIFY2(
        editor.messages.shown.constFirst().text.startsWith(u"Распаковать не удалось, ошибка 75:"_s),
        qPrintable(editor.messages.shown.constFirst().text));
    // No pack was open before, so after the refusal there must still be none.
    QVERIFY(editor.window->pack().PackFile.isEmpty());
    QVERIFY(!QFileInfo::exists(pack.path(u"into"_s)));
}

// The names in the archive are in the DOS code page and the text of the pack is in the Windows
// one. The pack opens with its pictures only if each is read in its own encoding and both come out
// as the same Cyrillic names.
void TestPublish::archiveMadeOnWindowsOpensWithItsPictures()
{
    QTemporaryDir dir;
    QStringEncoder oem("IBM866");
    QStringEncoder ansi("windows-1251");
    const QByteArray packText
        = ansi.encode(u"Name = \"Смайлы\"\r\nSmiley = \"img\\а.png\", 0, \":a\", \":a\"\r\n"
                      "Smiley = \"img\\б.png\", 0, \":b\", \":b\"\r\n"_s);
    // Two colours, so that pictures swapped between the two names would be noticed.
    const QByteArray a = solidPng(Qt::red), b = solidPng(Qt::blue);
    const QString archive = dir.filePath(u"windows.zip"_s);
    QVERIFY(writeFile(archive,
        rawZip({ { oem.encode(u"Смайлы/Смайлы.asl"_s), packText, false },
            { oem.encode(u"Смайлы/img/а.png"_s), a, false },
            { oem.encode(u"Смайлы/img/б.png"_s), b, false } })));
    Editor editor;
    editor.dialog.answerFolder(dir.filePath(u"into"_s));
    editor.window->openPackFile(archive);
    QVERIFY(editor.messages.shown.isEmpty());
    QCOMPARE(editor.window->pack().PackFile, dir.filePath(u"into/Смайлы/Смайлы.asl"_s));
    QCOMPARE(editor.rows().size(), 2);
    QCOMPARE(readFile(dir.filePath(u"into/Смайлы/img/а.png"_s)), a);
    QCOMPARE(readFile(dir.filePath(u"into/Смайлы/img/б.png"_s)), b);
}

void TestPublish::archiveOfSeveralPacksOffersTheirNames_data()
{
    QTest::addColumn<int>("pick"); // -1: cancelled
    QTest::addColumn<QString>("opened");

    QTest::newRow("the second one chosen") << 1 << u"two.asl"_s;
    QTest::newRow("the first one chosen") << 0 << u"one.asl"_s;
    QTest::newRow("cancelled") << -1 << QString();
}

// Both packs lie at the top of the archive and use the same picture, so nothing but the user's
// choice can settle which one to open.
void TestPublish::archiveOfSeveralPacksOffersTheirNames()
{
    QFETCH(int, pick);
    QFETCH(QString, opened);
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"two.zip"_s);
    QVERIFY(makeArchive(archive, true,
        { file("one.asl", "Name = \"One\"\r\nSmiley = \"a.png\", 0, \":1\", \":1\"\r\n"),
            file("two.asl", "Name = \"Two\"\r\nSmiley = \"a.png\", 0, \":2\", \":2\"\r\n"),
            file("a.png", solidPng(Qt::red)) }));
    const QString into = pack.path(u"into"_s);
    Editor editor;
    editor.openFile(pack.pack());
    editor.messages.shown.clear();
    // The pick is an index into the names offered, and -1 stands for cancelling. It is laid down,
    // like the folder, before the window asks.
    editor.messages.picks.append(pick);
    editor.dialog.answerFolder(into);
    editor.window->openPackFile(archive);

    QCOMPARE(editor.messages.choices.size(), 1);
    QCOMPARE(
        editor.messages.choices.constFirst().text, u"В архиве несколько пакетов. Какой открыть?"_s);
    QCOMPARE(
        editor.messages.choices.constFirst().items, QStringList({ u"one.asl"_s, u"two.asl"_s }));
    // The choice is kept in a list of its own, so this says that no other box came up, neither
    // after a choice nor after a cancel.
    QCOMPARE(editor.messages.texts(), QStringList());
    if (opened.isEmpty()) {
        QCOMPARE(editor.window->pack().PackFile, pack.pack());
        // Cancelling leaves the old pack open and must not leave the chosen folder behind, even
        // though a folder had been answered.
        QVERIFY(!QFileInfo::exists(into));
        return;
    }
    QCOMPARE(editor.window->pack().PackFile, into + u'/' + opened);
    QCOMPARE(editor.caption(), u"Grinwright "_s + opened);
    // The code in each pack tells them apart: pick 0 opens one.asl with ":1", and pick 1 opens
    // two.asl with ":2". The single row shows that the entries came from the right file.
    QCOMPARE(editor.rows(), QStringList { u"Smile № 1 - :%1"_s.arg(pick + 1) });
    QCOMPARE(readFile(into + u"/a.png"_s), solidPng(Qt::red));
}

void TestPublish::archiveWithoutAPackToOpenSaysWhy_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QByteArray>("packText"); // empty: no pack in the archive at all
    QTest::addColumn<QString>("shown");

    const QString english = QStringLiteral(ENGLISH_LANG_INI);
    // The rows hold two kinds of failure: error 53 when the archive has no pack at all, and error
    // 380 when there is a pack but it has no entry. Neither may leave anything unpacked.
    QTest::newRow("no pack") << QString() << QByteArray()
                             << u"Распаковать не удалось, ошибка 53:\n\nв архиве нет пакета"_s;
    QTest::newRow("no pack, in English")
        << english << QByteArray()
        << u"Unpacking failed, error 53:\n\n"
           "bad.zip: holds no pack (.asl at its top or in one top folder)"_s;
    QTest::newRow("a pack without an entry")
        << QString() << QByteArray("Name = \"Empty\"\r\n; no smiley yet\r\n")
        << u"Пакет из архива не открывается, ошибка 380; ничего не распаковано:\n\n"
           "в пакете нет ни одного смайла"_s;
    QTest::newRow("a pack without an entry, in English")
        << english << QByteArray("Name = \"Empty\"\r\n")
        << u"The archive's pack does not open, error 380; nothing was unpacked:\n\n"
           "Empty.asl: holds no entry"_s;
}

void TestPublish::archiveWithoutAPackToOpenSaysWhy()
{
    QFETCH(QString, langFile);
    QFETCH(QByteArray, packText);
    QFETCH(QString, shown);
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"bad.zip"_s);
    QList<Member> members { file("Empty/a.png", solidPng(Qt::red)),
        file("Empty/readme.txt", "read me") };
    // The picture and the text file are in the archive in every row, so the rows differ only in
    // whether a pack is there and what it says.
    if (!packText.isEmpty())
        members.append(file("Empty/Empty.asl", packText));
    QVERIFY(makeArchive(archive, true, members));
    // The folder chosen holds a file of the user's: it stays, and nothing joins it.
    const QString into = pack.path(u"into"_s);
    QVERIFY(writeFile(into + u"/mine.txt"_s, "mine"));
    const QByteArray packBytes = readFile(pack.pack());

    Editor editor(langFile);
    editor.openFile(pack.pack());
    const QStringList rows = editor.rows();
    editor.messages.shown.clear();
    editor.dialog.answerFolder(into);
    editor.window->openPackFile(archive);

    QCOMPARE(editor.messages.texts(), QStringList { shown });
    // Hidden names are listed too, so a staging folder with a leading dot that was left behind
    // would show up beside the user's file.
    QCOMPARE(QDir(into).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"mine.txt"_s });
    QCOMPARE(readFile(into + u"/mine.txt"_s), QByteArray("mine"));
    QCOMPARE(editor.window->pack().PackFile, pack.pack());
    QCOMPARE(editor.rows(), rows);
    QCOMPARE(readFile(pack.pack()), packBytes);
}

void TestPublish::previewSavesTheSheet_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hiddenCaption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("saved"); // "%1" the file
    QTest::addColumn<QString>("language"); // of the page
    QTest::newRow("Russian") << QString() << u"Сохранить как картинку…"_s
                             << u"Со скрытыми смайлами"_s
                             << u"<th>Картинка</th><th>Коды</th><th>Вставляемый код</th>"_s
                             << u"Сохранено: %1"_s << u"ru"_s;
    QTest::newRow("English") << u"" ENGLISH_LANG_INI ""_s << u"Save as picture…"_s
                             << u"With the hidden smileys"_s
                             << u"<th>Picture</th><th>Codes</th><th>Pasted code</th>"_s
                             << u"Saved: %1"_s << u"en"_s;
}

// One window saves three sheets in turn: a picture, a page without the hidden entries, and the
// same page again with them. Each save must bring exactly one box.
void TestPublish::previewSavesTheSheet()
{
    QFETCH(QString, langFile);
    QFETCH(QString, caption);
    QFETCH(QString, hiddenCaption);
    QFETCH(QString, heading);
    QFETCH(QString, saved);
    QFETCH(QString, language);
    PublishedPack pack;
    QVERIFY(pack.ok);
    Editor editor(langFile);
    editor.openFile(pack.pack());
    // Unsaved edits show in the sheet, as in the preview.
    editor.entryBox(3)->setText(u"<new>"_s);
    PreviewWindow *preview = openPreview(editor);
    QVERIFY(preview);
    QCOMPARE(childNamed<QPushButton>(preview, u"cmd_SaveSheet"_s)->text(), caption);
    QCOMPARE(childNamed<QCheckBox>(preview, u"chk_SheetHidden"_s)->text(), hiddenCaption);

    // The box says where it wrote, the ending of the filter added.
    const QString picture = pack.path(u"sheet.png"_s);
    // The name goes in as "sheet" and the box must name "sheet.png", the file really written.
    // Filter 0 is the picture and filter 1 the page.
    QCOMPARE(sheetThroughPreview(editor, pack.path(u"sheet"_s), 0, false), saved.arg(picture));
    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 8 * 24 && image.height() > 24);

    const QString page = pack.path(u"sheet.html"_s);
    QCOMPARE(sheetThroughPreview(editor, page, 1, false), saved.arg(page));
    QString text = QString::fromUtf8(readFile(page));
    QVERIFY2(text.contains(heading), qPrintable(text.left(800)));
    QVERIFY2(text.startsWith(u"<!DOCTYPE html>\n<html lang=\""_s + language + u"\">"_s),
        qPrintable(text.left(80)));
    // The unsaved text has angle brackets in it, so this shows two things: that the edit reached
    // the page, and that it was escaped rather than taken for a tag.
    QVERIFY(text.contains(u"<code>&lt;new&gt;</code>"_s));
    QCOMPARE(text.count(u"<tr class=\"hidden\">"_s), 0);
    // The hidden entries as --hidden gives them.
    QCOMPARE(sheetThroughPreview(editor, page, 1, true), saved.arg(page));
    text = QString::fromUtf8(readFile(page));
    // The page is written over the one from before. The row that is new in it is the fixture's one
    // hidden entry, which the first page did not have.
    QCOMPARE(text.count(u"<tr class=\"hidden\">"_s), 1);
    QCOMPARE(editor.messages.shown.size(), 3);
}

void TestPublish::previewSheetSaysWhatItLeftOut_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("box"); // "%1" the file written
    QTest::newRow("Russian") << QString()
                             << u"Сохранено: %1\n\nНе показаны картинки:\n"
                                "вне папки пакета: ..\\outside.png\n"
                                "картинки нет: img\\gone.png\n"
                                "слишком большая (5600 × 5600): img\\huge.png"_s;
    QTest::newRow("English") << u"" ENGLISH_LANG_INI ""_s
                             << u"Saved: %1\n\nPictures not shown:\n"
                                "outside the pack's folder: ..\\outside.png\n"
                                "picture not found: img\\gone.png\n"
                                "too large (5600 × 5600): img\\huge.png"_s;
}

// Three pictures cannot be shown, each for a reason of its own. The sheet is still written, and
// its box lists them in the order of the pack's entries.
void TestPublish::previewSheetSaysWhatItLeftOut()
{
    QFETCH(QString, langFile);
    QFETCH(QString, box);
    PublishedPack pack;
    QVERIFY(pack.ok);
    // The file really is there, so the box has to blame its place outside the pack's folder and
    // not a missing picture.
    QVERIFY(writeFile(pack.path(u"outside.png"_s), solidPng(Qt::magenta)));
    QVERIFY(writeFile(pack.file(u"img/huge.png"_s), onePalettePng(QSize(5600, 5600), Qt::magenta)));
    // Four entries are added but the box has three lines: the last two use the same picture, which
    // must be named only once.
    QVERIFY(writeFile(pack.pack(),
        readFile(pack.pack()) + "Smiley = \"..\\outside.png\", 0, \":o\", \":o\"\r\n"
            + "Smiley = \"img\\gone.png\", 0, \":g\", \":g\"\r\n"
            + "Smiley = \"img\\huge.png\", 0, \":h\", \":h\"\r\n"
            + "Smiley = \"img\\huge.png\", 0, \":H\", \":H\"\r\n"));
    Editor editor(langFile);
    editor.openFile(pack.pack());
    const QString out = pack.path(u"sheet.png"_s);
    QCOMPARE(sheetThroughPreview(editor, out, 0, false), box.arg(out));
    // Both pictures that exist but must not be shown are magenta, so a single such pixel would
    // mean that one of them was drawn.
    QCOMPARE(pixelsOf(QImage(out).convertToFormat(QImage::Format_RGB32), Qt::magenta), 0);
}

void TestPublish::previewSheetStopsWithoutWriting_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Cancel in the progress dialog") << false;
    QTest::newRow("the main window closing") << true;
}

void TestPublish::previewSheetStopsWithoutWriting()
{
    QFETCH(bool, closeWindow);
    // Three images' worth of entries, each its own picture: long enough to be stopped.
    QTemporaryDir dir;
    QStringList paths;
    // An image takes up to 1024 entries, so these 3072 fill three. Each i is a colour value of its
    // own, so no two pictures are alike.
    for (int i = 0; i < 3 * 1024; ++i) {
        paths.append(u"p%1.png"_s.arg(i));
        QVERIFY(writeFile(dir.filePath(paths.last()), solidPng(QColor::fromRgb(i))));
    }
    const QString packFile = dir.filePath(u"many.asl"_s);
    QVERIFY(writeFile(packFile, packOf(paths)));
    // The listing is taken before the editor starts, so that anything the window writes here shows
    // up as a difference.
    const QStringList before = filesBelow(dir.path());
    Editor editor;
    editor.openFile(packFile);
    PreviewWindow *preview = openPreview(editor);
    editor.dialog.answer(dir.filePath(u"sheet.png"_s), 0);
    childNamed<QPushButton>(preview, u"cmd_SaveSheet"_s)->click();

    // The click has returned while the sheet is still being made, so the dialog can be looked up
    // now. QPointer turns null when the dialog is deleted, which is how the test learns below that
    // the work has ended.
    QPointer<QProgressDialog> progress
        = childNamed<QProgressDialog>(preview, u"dlg_SheetProgress"_s);
    QCOMPARE(progress->labelText(), u"Сохраняю смайлы в %1…"_s.arg(dir.filePath(u"sheet.png"_s)));
    if (closeWindow) {
        // The files are listed right after this with no waiting. Taking the window down must
        // therefore stop the work and clear its staging before it returns. The preview and the
        // dialog are not used past this point.
        editor.window.reset();
    } else {
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), u"Отмена"_s);
        cancel->click();
        // A cancel only asks the work to stop. The folder may be compared only once the dialog is
        // gone.
        QTRY_VERIFY_WITH_TIMEOUT(progress.isNull(), 60000);
    }
    // Nothing written, nothing of the staging left; the user asked for that, so no box.
    QCOMPARE(filesBelow(dir.path()), before);
    QVERIFY(editor.messages.shown.isEmpty());
    // There is no window left to ask again.
    if (closeWindow)
        return;
    // Asked again and left to run: the images side by side, the first and the last named.
    QCOMPARE(sheetThroughPreview(editor, dir.filePath(u"sheet.png"_s), 0, false),
        u"Сохранено: %1 … sheet-3.png"_s.arg(dir.filePath(u"sheet-1.png"_s)));
    // Three new names and no more: sheet-1.png to sheet-3.png, with no sheet.png and no staging
    // folder beside them.
    QCOMPARE(filesBelow(dir.path()).size(), before.size() + 3);
}

void TestPublish::stagingFolderLeftAloneIsShown_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("command"); // unpack, or a sheet of two images
    QTest::addColumn<int>("planted"); // how many such folders
    QTest::addColumn<QString>("leadIn");
    QTest::addColumn<QString>("saved"); // the sheet's box, "%1" the first image
    QTest::addColumn<bool>("why"); // the tool's reason after the folder

    const QString english = QStringLiteral(ENGLISH_LANG_INI);
    const QString russianLeadIn
        = u"Промежуточные папки оставлены как есть (они не наши или повреждены):"_s;
    const QString englishLeadIn
        = u"Staging folders were left as they are (not ours, or damaged):"_s;
    // The English rows expect a reason after each folder and the Russian ones the folder alone, as
    // the last column says. A saved text is given only for the sheet, since unpacking has no such
    // box.
    QTest::newRow("unpack") << QString() << u"unpack"_s << 1 << russianLeadIn << QString() << false;
    QTest::newRow("unpack, in English")
        << english << u"unpack"_s << 1 << englishLeadIn << QString() << true;
    QTest::newRow("unpack beside fourteen, twelve named")
        << QString() << u"unpack"_s << 14 << russianLeadIn << QString() << false;
    QTest::newRow("unpack beside fourteen, in English")
        << english << u"unpack"_s << 14 << englishLeadIn << QString() << true;
    QTest::newRow("sheet") << QString() << u"sheet"_s << 1 << russianLeadIn
                           << u"Сохранено: %1 … sheet-2.png"_s << false;
    QTest::newRow("sheet, in English")
        << english << u"sheet"_s << 1 << englishLeadIn << u"Saved: %1 … sheet-2.png"_s << true;
}

// Folders named like staging folders of ours where the window unpacks or writes a sheet: the
// command goes through, the folders and what their journals name keep every byte, and the box
// names them.
void TestPublish::stagingFolderLeftAloneIsShown()
{
    QFETCH(QString, langFile);
    QFETCH(QString, command);
    QFETCH(int, planted);
    QFETCH(QString, leadIn);
    QFETCH(QString, saved);
    QFETCH(bool, why);
    QTemporaryDir dir;
    const QString into = dir.filePath(u"into"_s);
    const QString victim = dir.filePath(u"outside/victim"_s);
    QStringList folderLines;
    for (int i = 0; i < planted; ++i) {
        // The number is padded to two digits, so the names run from AAAA00 to AAAA13 and sort in
        // the order they are made. The expected lines rely on that order.
        const QString folder
            = plantStagingFolder(into, victim, u"AAAA%1"_s.arg(i, 2, 10, QChar(u'0')));
        QVERIFY(!folder.isEmpty());
        folderLines.append(why ? folder + u": "_s + plantedReason(into, victim) : folder);
    }
    // Twelve named, the rest counted.
    if (folderLines.size() > 12) {
        // The rest is worked out before the list is cut. With fourteen planted, 14 - 12 leaves 2,
        // so the box has twelve folders and a line for two more.
        const qsizetype more = folderLines.size() - 12;
        folderLines.resize(12);
        folderLines.append((langFile.isEmpty() ? u"и ещё %1"_s : u"and %1 more"_s).arg(more));
    }
    // Both states are taken after the planting and before the editor starts. The first covers the
    // file that the journals name, the second the planted folders themselves.
    const QStringList outside = stateBelow(dir.filePath(u"outside"_s));
    const QStringList plantedState = stateBelow(into);

    Editor editor(langFile);
    if (command == u"unpack") {
        const QString archive = dir.filePath(u"Faces.zip"_s);
        const QByteArray packText = "Name = \"Faces\"\r\nSmiley = \"a.png\", 0, \":)\", \":)\"\r\n";
        QVERIFY(makeArchive(archive, true,
            { file("Faces/Faces.asl", packText), file("Faces/a.png", solidPng(Qt::red)) }));
        editor.dialog.answerFolder(into);
        editor.window->openPackFile(archive);
        // The pack opens all the same; then a box of its own.
        QCOMPARE(editor.window->pack().PackFile, into + u"/Faces/Faces.asl"_s);
        QCOMPARE(readFile(into + u"/Faces/Faces.asl"_s), packText);
        // Here the lead-in is parted from the folders by a blank line, while at the end of the
        // sheet's box below they follow it directly.
        QCOMPARE(
            editor.messages.texts(), QStringList { leadIn + u"\n\n"_s + folderLines.join(u'\n') });
        // What was unpacked is taken away again, so that the state of the folder can be compared
        // with the one from before.
        QVERIFY(QDir(into + u"/Faces"_s).removeRecursively());
    } else {
        // One entry past an image's worth: the images go through a staging folder beside them.
        QVERIFY(writeFile(dir.filePath(u"pack/a.png"_s), solidPng(Qt::red)));
        // 1025 entries are one more than an image holds, so the sheet comes out as sheet-1.png and
        // sheet-2.png.
        QVERIFY(writeFile(dir.filePath(u"pack/many.asl"_s), packOf(QStringList(1025, u"a.png"_s))));
        editor.openFile(dir.filePath(u"pack/many.asl"_s));
        // Whatever opening the pack has shown is dropped, so that only the sheet's box is left.
        editor.messages.shown.clear();
        // The end of the box that says where the sheet went.
        QCOMPARE(sheetThroughPreview(editor, into + u"/sheet.png"_s, 0, false),
            saved.arg(into + u"/sheet-1.png"_s) + u"\n\n"_s + leadIn + u'\n'
                + folderLines.join(u'\n'));
        // The second image is read before both are removed, which shows that it is whole even
        // though it holds a single entry.
        QVERIFY(!QImage(into + u"/sheet-2.png"_s).isNull());
        QVERIFY(QFile::remove(into + u"/sheet-1.png"_s) && QFile::remove(into + u"/sheet-2.png"_s));
    }
    // The command has done its work, so the box only informs, even though it names folders that
    // may be damaged.
    QCOMPARE(editor.messages.shown.constLast().icon, MessageBox::Icon::Information);
    // With what the command wrote taken away again, the folder is as it was.
    QCOMPARE(stateBelow(dir.filePath(u"outside"_s)), outside);
    QCOMPARE(stateBelow(into), plantedState);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code that
// moc makes for it has to be included here, after the class.
QTEST_MAIN(TestPublish)
#include "tst_publish.moc"
