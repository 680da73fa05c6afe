// SPDX-License-Identifier: GPL-3.0-or-later
// A pack author's everyday work: many pictures at once, entry order, finding an entry, the
// pictures nobody uses.
#include "editorfixture.h"

#include "findbar.h"
#include "pickergrid.h"
#include "previewwindow.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The start of the packs written here, up to and including the blank line before the first entry.
// Lines end in CRLF, and the saved files are compared byte for byte.
const QByteArray Header = "Name = \"P\"\r\nAuthor = \"A\"\r\n\r\n";

// Builds one entry line with the code in both of its code fields: a.gif and :a: give Smiley =
// "a.gif", 0, ":a:", ":a:". The path goes in as given, so a caller that expects saved text has to
// pass backslashes. Both values are filled in by a single arg() call, so a percent sign in a path
// is not taken for a placeholder.
QByteArray entryLine(const QString &path, const QString &code)
{
    return QStringLiteral("Smiley = \"%1\", 0, \"%2\", \"%2\"\r\n").arg(path, code).toUtf8();
}

// A pack of three entries with a comment among them, beside pictures of its own.
struct Folder
{
    // Lays out the cases the tests need: three pictures the pack names, three in subfolders it
    // does not name, a text file, and a folder called folder.gif that exists only because a file
    // is put in it. Each test checks ok before going on, because a constructor cannot use QVERIFY.
    Folder()
    {
        for (const QString &picture : { u"a.gif"_s, u"b.gif"_s, u"c.gif"_s, u"img/new one.gif"_s,
                 u"img/B.png"_s, u"img/sub/deep.jpg"_s, u"notes.txt"_s, u"folder.gif/x"_s })
            ok = ok && writeFile(path(picture), "GIF89a");
        ok = ok && writeFile(outside.filePath(u"far.gif"_s), "GIF89a");
        ok = ok && writeFile(pack(), original);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString pack() const { return path(u"p.asl"_s); }

    QTemporaryDir dir;
    // A second folder, so that far.gif does not lie below the pack and its entry keeps the full
    // path.
    QTemporaryDir outside;
    // Initialised before the constructor body runs, which writes it to p.asl. Tests compare the
    // saved file with it to show that nothing changed.
    const QByteArray original = Header + "; first\r\n" + entryLine(u"a.gif"_s, u":a:"_s)
        + entryLine(u"b.gif"_s, u":b:"_s) + entryLine(u"c.gif"_s, u":c:"_s) + "; end\r\n";
    // Starts true because the constructor only narrows it with &&. After the first failed write no
    // later write is tried.
    bool ok = true;
};

// Joins path and code for each entry in pack order, so one comparison shows both a wrong order and
// a path parted from its code.
QStringList entryNames(const SmilePack &pack)
{
    QStringList names;
    for (const SmileItem &item : pack.Items)
        names.append(item.Path + u' ' + item.PasteSmile);
    return names;
}

// For the tests that type keys or look at the focus. Tests that only drop something wait for the
// window to be exposed and do not need it active.
void showActive(const Editor &editor)
{
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
}

} // namespace

// Each test works in its own temporary folder with its own Editor, so saved files and undo steps
// never reach another test. The file dialog is scripted and messages are collected, so nothing
// waits for a person.
class TestPackWork : public QObject
{
    Q_OBJECT

private slots:
    void addPicturesIsOneStep();
    void addPicturesCancelled();
    void addPicturesSkipsNamesThatWouldNotReadBack();
    void dropOnTheList_data();
    void dropOnTheList();
    void dropOfAsManyPicturesAsAPackHolds_data();
    void dropOfAsManyPicturesAsAPackHolds();
    void addPicturesStopsAtTheCap();
    void moveUpAndDown();
    void dragMovesARow_data();
    void dragMovesARow();
    void previewFollowsAMove();
    void findBarGrowsTheWindow();
    void findBarStaysOnTheScreen_data();
    void findBarStaysOnTheScreen();
    void find_data();
    void find();
    void unusedPicturesOffered();
};

// Five paths are answered, two of them are skipped and three become entries. The test then follows
// those three through undo, redo and saving.
void TestPackWork::addPicturesIsOneStep()
{
    Folder f;
    QVERIFY(f.ok);
    Editor editor;
    editor.openFile(f.pack());
    const QStringList rowsBefore = editor.rows();
    const QString far = f.outside.filePath(u"far.gif"_s);
    // a.gif is named already; the second new one.gif is named by the time it comes.
    editor.dialog.answerMany({ f.path(u"img/new one.gif"_s), f.path(u"a.gif"_s),
        f.path(u"img/B.png"_s), far, f.path(u"img/new one.gif"_s) });
    // Drops whatever opening the pack had to say, so that the comparison below sees this command's
    // message alone.
    editor.messages.shown.clear();
    editor.choose(u"mnu_S_P"_s);

    // With a pack open the dialog starts in the pack's own folder.
    QCOMPARE(editor.dialog.shown.constLast().startFolder, f.dir.path() + u'/');
    // The code comes from the file name without its folder and extension, set between colons and
    // with the space turned into an underscore: "new one.gif" gives :new_one:. Numbering goes on
    // from the three entries read.
    const QStringList newRows
        = { u"Smile № 4 - :new_one:"_s, u"Smile № 5 - :B:"_s, u"Smile № 6 - :far:"_s };
    QCOMPARE(editor.rows(), rowsBefore + newRows);
    // The last picture added becomes the current entry: three old and three new ones make index 5.
    QCOMPARE(editor.window->pack().SelIndex, 5);
    QCOMPARE(editor.list()->currentRow(), 5);
    // The picture outside the pack folder keeps its full path, and its code fills both code
    // fields.
    QCOMPARE(editor.entryTexts(), (QStringList { far, u"0"_s, u":far:"_s, u":far:"_s }));
    QCOMPARE(editor.messages.texts(),
        QStringList { u"Добавлено картинок: 3.\nПропущены, их уже называют смайлы пакета: "
                      u"a.gif, img\\new one.gif"_s });
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);

    // One step back and forth.
    const SmilePack &pack = editor.window->pack();
    QAction *undo = editor.action(u"mnu_S_U"_s);
    undo->trigger();
    // A single undo takes back all three entries.
    QCOMPARE(editor.rows(), rowsBefore);
    QCOMPARE(pack.Count, 3);
    // The star goes away because the pack is again as it was read.
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    // Reading the pack left no step to undo, so the addition was the only one.
    QVERIFY(!undo->isEnabled());
    editor.action(u"mnu_S_R"_s)->trigger();
    QCOMPARE(pack.Count, 6);
    QCOMPARE(editor.rows().constLast(), u"Smile № 6 - :far:"_s);
    // Redo brings back the selection along with the entries.
    QCOMPARE(pack.SelIndex, 5);

    // The new lines come after the last entry line; every other line stays as read.
    editor.choose(u"mnu_F_S"_s);
    // Pictures below the pack folder are saved with relative paths and backslashes, the one
    // outside as the dialog gave it. The comment after the last entry stays at the end.
    QCOMPARE(readFile(f.pack()),
        Header + "; first\r\n" + entryLine(u"a.gif"_s, u":a:"_s) + entryLine(u"b.gif"_s, u":b:"_s)
            + entryLine(u"c.gif"_s, u":c:"_s) + entryLine(u"img\\new one.gif"_s, u":new_one:"_s)
            + entryLine(u"img\\B.png"_s, u":B:"_s) + entryLine(far, u":far:"_s) + "; end\r\n");
}

// The names hold a quote and line breaks, which Unix file systems allow and Windows ones do not.
// Such pictures are refused and reported, and saving afterwards must leave the file byte for byte
// as it was.
void TestPackWork::addPicturesSkipsNamesThatWouldNotReadBack()
{
    Folder f;
    QVERIFY(f.ok);
    const QByteArray before = readFile(f.pack());
    // Saved unchecked, the second would set the pack's Name and add an entry of its own.
    const QStringList names { f.path(u"q\"q.gif"_s),
        f.path(u"x\r\nName = \"Owned\"\r\nSmiley = \"a.gif"_s) };
    // The files really exist, so the names are the only reason left to refuse them.
    for (const QString &name : names)
        QVERIFY(writeFile(name, readFile(f.path(u"a.gif"_s))));
    Editor editor;
    editor.openFile(f.pack());
    const QStringList rowsBefore = editor.rows();
    editor.dialog.answerMany(names);
    editor.messages.shown.clear();
    editor.choose(u"mnu_S_P"_s);

    QCOMPARE(editor.rows(), rowsBefore);
    // Checked before constFirst() below, which must not be called on an empty list.
    QCOMPARE(editor.messages.texts().size(), 1);
    const QString message = editor.messages.texts().constFirst();
    QVERIFY2(message.startsWith(u"Добавлено картинок: 0."_s), qPrintable(message));
    QVERIFY2(message.contains(u"их имён не прочесть из пакета"_s), qPrintable(message));
    QVERIFY2(message.contains(u"q\"q.gif"_s), qPrintable(message));
    editor.choose(u"mnu_F_S"_s);
    // The strongest check: had any part of a refused name reached the pack, the saved bytes would
    // differ.
    QCOMPARE(readFile(f.pack()), before);
}

// An empty answer stands for a cancelled dialog. It must leave no entry, no message about zero
// pictures and no undo step.
void TestPackWork::addPicturesCancelled()
{
    Folder f;
    QVERIFY(f.ok);
    Editor editor;
    editor.openFile(f.pack());
    editor.messages.shown.clear();
    editor.dialog.answerMany({});
    editor.choose(u"mnu_S_P"_s);
    QCOMPARE(editor.window->pack().Count, 3);
    QCOMPARE(editor.messages.texts(), QStringList());
    QVERIFY(!editor.action(u"mnu_S_U"_s)->isEnabled());
}

// The taken column is what the list answers to the drop, and added holds only the entries after
// the three already in the pack. A refused drop leaves the caption without a star.
void TestPackWork::dropOnTheList_data()
{
    QTest::addColumn<QStringList>("names"); // below the pack folder; with ":" a URL as it is
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("added"); // paths of the new entries
    QTest::addColumn<QString>("caption");

    const QString same = u"Grinwright p.asl*"_s;
    // The order is deliberately not alphabetical, so sorting the paths would fail this row.
    QTest::newRow("pictures, in the drop's order")
        << QStringList { u"img/sub/deep.jpg"_s, u"img/B.png"_s } << true
        << QStringList { u"img\\sub\\deep.jpg"_s, u"img\\B.png"_s } << same;
    // folder.gif has a picture's extension but is a directory, so the extension alone does not
    // make something a picture.
    QTest::newRow("only the pictures of a mixed drop")
        << QStringList { u"notes.txt"_s, u"img/B.png"_s, u"folder.gif"_s } << true
        << QStringList { u"img\\B.png"_s } << same;
    // Here nothing usable is left, so the drop as a whole is refused.
    QTest::newRow("a folder named like a picture")
        << QStringList { u"folder.gif"_s } << false << QStringList() << u"Grinwright p.asl"_s;
    QTest::newRow("not a local file") << QStringList { u"https://example.org/x.gif"_s } << false
                                      << QStringList() << u"Grinwright p.asl"_s;
    // This drop is taken although it adds no entry: the dropped pack replaces the open one.
    QTest::newRow("a pack opens in the window")
        << QStringList { u"other.asl"_s } << true << QStringList() << u"Grinwright other.asl"_s;
}

// The position of the drop is the upper half of the first row, yet the pictures are expected after
// the last entry: for dropped pictures the place does not count.
void TestPackWork::dropOnTheList()
{
    QFETCH(QStringList, names);
    QFETCH(bool, taken);
    QFETCH(QStringList, added);
    QFETCH(QString, caption);
    Folder f;
    QVERIFY(f.ok);
    // This pack has a single entry, so after it is opened the loop from index 3 collects nothing,
    // as the row expects.
    QVERIFY(writeFile(f.path(u"other.asl"_s), Header + entryLine(u"x.gif"_s, u":x:"_s)));
    Editor editor;
    editor.openFile(f.pack());
    editor.window->show();
    // The drop position is worked out from the rows as laid out, so the window has to be on the
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));

    QMimeData data;
    QList<QUrl> urls;
    // A colon marks a complete URL. Other names are taken below the pack folder and become local
    // file URLs.
    for (const QString &name : names)
        urls.append(name.contains(u':') ? QUrl(name) : QUrl::fromLocalFile(f.path(name)));
    data.setUrls(urls);
    QCOMPARE(dropOnList(editor.list(), data, inRow(editor.list(), 0, false)), taken);

    // A reference to the window's own pack, so the reads after undo see the new state.
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(editor.caption(), caption);
    QStringList paths;
    for (qsizetype i = 3; i < pack.Items.size(); ++i)
        paths.append(pack.Items.at(i).Path);
    QCOMPARE(paths, added);
    if (!added.isEmpty()) {
        // The old entries end at index 2, so two added pictures put the selection on 4.
        QCOMPARE(editor.window->pack().SelIndex, 2 + added.size());
        // One step for the whole drop.
        editor.action(u"mnu_S_U"_s)->trigger();
        QCOMPARE(pack.Count, 3);
        // A second step left here would mean the pictures were added one by one.
        QVERIFY(!editor.action(u"mnu_S_U"_s)->isEnabled());
    }
}

// A drop of as many pictures as a pack holds is a batch of pictures: a new pack's first entry
// and the pictures fill the pack, and the one left over is named as refused. One more file is
// no batch of pictures and adds nothing.
void TestPackWork::dropOfAsManyPicturesAsAPackHolds_data()
{
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("count"); // entries after the drop

    // The values are cast because Qt Test expects each one to have exactly the type of its column.
    QTest::newRow("exactly as many as a pack holds")
        << int(SmilePack::MaxCount) << int(SmilePack::MaxCount);
    // The new pack keeps its single entry: the drop is refused whole and not cut down to what
    // would fit.
    QTest::newRow("one more") << int(SmilePack::MaxCount) + 1 << 1;
}

void TestPackWork::dropOfAsManyPicturesAsAPackHolds()
{
    QFETCH(int, dropped);
    QFETCH(int, count);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<QUrl> urls;
    urls.reserve(dropped);
    // Writes a real file for each URL, tens of thousands in all, so this test takes far longer
    // than its neighbours.
    for (int i = 0; i < dropped; ++i) {
        const QString picture = dir.filePath(u"p%1.gif"_s.arg(i));
        QVERIFY(writeFile(picture, "GIF89a"));
        urls.append(QUrl::fromLocalFile(picture));
    }
    Editor editor;
    // A new pack already has one entry, so one picture fewer than the limit still fits.
    editor.choose(u"mnu_F_N"_s);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));

    QMimeData data;
    data.setUrls(urls);
    // Only the row that fills the pack expects more than one entry, so count > 1 also tells
    // whether the drop should be taken.
    QCOMPARE(dropOnList(editor.list(), data, QPoint(5, 5)), count > 1);
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(int(pack.Count), count);
    if (count > 1) {
        // Entry 0 is the new pack's own, so the pictures start at 1. The path is absolute because
        // this pack has no file of its own yet.
        QCOMPARE(pack.Items.at(1).Path, dir.filePath(u"p0.gif"_s));
        // With a limit of 32767 the pictures are p0 to p32766. The first 32766 fill entries 1 to
        // 32766, so the last entry is p32765 and p32766 is left over.
        QCOMPARE(pack.Items.last().Path, dir.filePath(u"p%1.gif"_s.arg(count - 2)));
        // The one message is about the picture left over. A drop refused whole, in the other
        // branch, says nothing.
        QCOMPARE(editor.messages.texts().size(), 1);
    } else {
        QCOMPARE(editor.messages.texts(), QStringList());
    }
}

// The pack is two entries short of the limit and three pictures are chosen, so two go in and the
// third is refused.
void TestPackWork::addPicturesStopsAtTheCap()
{
    Folder f;
    QVERIFY(f.ok);
    QByteArray full = Header;
    // These entries name no picture, so none of the chosen files is skipped as already used.
    for (int i = 0; i < SmilePack::MaxCount - 2; ++i)
        full += "Smiley = \"\", 0, \":)\", \":)\"\r\n";
    QVERIFY(writeFile(f.pack(), full));
    Editor editor;
    editor.openFile(f.pack());
    editor.messages.shown.clear();
    editor.dialog.answerMany(
        { f.path(u"a.gif"_s), f.path(u"img/B.png"_s), f.path(u"img/sub/deep.jpg"_s) });
    editor.choose(u"mnu_S_P"_s);
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Count, SmilePack::MaxCount);
    // The pictures go in by the order of the dialog's answer, so deep.jpg is the one without a
    // place.
    QCOMPARE(pack.Items.constLast().Path, u"img\\B.png"_s);
    QCOMPARE(editor.list()->rowCount(), int(SmilePack::MaxCount));
    QCOMPARE(editor.messages.texts(),
        QStringList { u"Добавлено картинок: 2.\nБольше 32767 смайлов в пакете быть не может."_s });
}

// Takes the last entry to the top in two moves, saves, undoes both moves and saves again. The undo
// steps reach back past the first save.
void TestPackWork::moveUpAndDown()
{
    Folder f;
    QVERIFY(f.ok);
    Editor editor;
    editor.openFile(f.pack());
    showActive(editor);
    const SmilePack &pack = editor.window->pack();
    // Puts the selection on index 2, where the moves start.
    QTest::keyClick(editor.list(), Qt::Key_End);
    QCOMPARE(pack.SelIndex, 2);

    // From a text box too: the keys go to the menu, not to the box.
    QLineEdit *smiles = editor.entryBox(2);
    smiles->setFocus();
    QTest::keyClick(smiles, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(entryNames(pack), (QStringList { u"a.gif :a:"_s, u"c.gif :c:"_s, u"b.gif :b:"_s }));
    // The number in a row belongs to the entry and not to its position: number 3 now stands
    // second.
    QCOMPARE(editor.rows(),
        (QStringList { u"Smile № 1 - :a:"_s, u"Smile № 3 - :c:"_s, u"Smile № 2 - :b:"_s }));
    QCOMPARE(pack.SelIndex, 1);
    QCOMPARE(editor.list()->currentRow(), 1);
    QCOMPARE(editor.entryTexts().at(0), u"c.gif"_s);
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);

    // This menu command does the same as Alt+Up did above, so :c: now comes first.
    editor.choose(u"mnu_S_H"_s);
    QCOMPARE(entryNames(pack), (QStringList { u"c.gif :c:"_s, u"a.gif :a:"_s, u"b.gif :b:"_s }));
    // At the top it goes no further, and that is no step.
    const int steps = editor.window->findChild<QUndoStack *>()->count();
    editor.choose(u"mnu_S_H"_s);
    // The selection stays on the top row and does not wrap round to the last.
    QCOMPARE(pack.SelIndex, 0);
    QCOMPARE(editor.window->findChild<QUndoStack *>()->count(), steps);

    // The saved file shows the moved line alone in its new place.
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(f.pack()),
        Header + "; first\r\n" + entryLine(u"c.gif"_s, u":c:"_s) + entryLine(u"a.gif"_s, u":a:"_s)
            + entryLine(u"b.gif"_s, u":b:"_s) + "; end\r\n");

    // Each move is a step of its own; undone, the order and the file are as read.
    editor.action(u"mnu_S_U"_s)->trigger();
    // Two undos are enough for two moves; the attempt at the top must not have used one up.
    editor.action(u"mnu_S_U"_s)->trigger();
    QCOMPARE(entryNames(pack), (QStringList { u"a.gif :a:"_s, u"b.gif :b:"_s, u"c.gif :c:"_s }));
    // Undo returns the selection to where the entry stood before the first move.
    QCOMPARE(pack.SelIndex, 2);
    // The move down, tried on the last entry, which must stay where it is.
    editor.choose(u"mnu_S_L"_s);
    QCOMPARE(pack.SelIndex, 2);
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(f.pack()), f.original);
}

// A drop in the upper half of a row goes before it and one in the lower half goes after it. The
// order column lists the codes from top to bottom afterwards.
void TestPackWork::dragMovesARow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("overRow");
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<QStringList>("order"); // PasteSmile of each entry

    // Row 0 dropped below row 2 goes behind :c: and ends at index 2.
    QTest::newRow("down, below the last")
        << 0 << 2 << true << QStringList { u":b:"_s, u":c:"_s, u":a:"_s };
    // The entry goes before :c:. Taking it out of row 0 shifts the others up by one, so it ends at
    // index 1 and not 2.
    QTest::newRow("down, above the next but one")
        << 0 << 2 << false << QStringList { u":b:"_s, u":a:"_s, u":c:"_s };
    QTest::newRow("up, above the first")
        << 2 << 0 << false << QStringList { u":c:"_s, u":a:"_s, u":b:"_s };
    // Dropping a row on its own place is accepted but changes nothing, so it must add no undo step
    // and no star.
    QTest::newRow("onto itself") << 1 << 1 << true << QStringList { u":a:"_s, u":b:"_s, u":c:"_s };
}

// Runs the drag as the view would, but without mouse events: the model supplies the data and the
// drop is sent straight to the list.
void TestPackWork::dragMovesARow()
{
    QFETCH(int, from);
    QFETCH(int, overRow);
    QFETCH(bool, lowerHalf);
    QFETCH(QStringList, order);
    Folder f;
    QVERIFY(f.ok);
    Editor editor;
    editor.openFile(f.pack());
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    EntryList *list = editor.list();

    // What a drag of the row carries, as the view would start it.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({ list->model()->index(from, 0) }));
    // mimeData() hands over a new object, or null when there is nothing to drag, so it is owned
    // here and checked before use.
    QVERIFY(data);
    QVERIFY(dropOnList(list, *data, inRow(list, overRow, lowerHalf)));

    const SmilePack &pack = editor.window->pack();
    QStringList codes;
    for (const SmileItem &item : pack.Items)
        codes.append(item.PasteSmile);
    QCOMPARE(codes, order);
    QCOMPARE(list->rowCount(), 3);
    // The rows shown must follow the pack. Only the end of the text is compared, because the
    // number before it moves with the entry.
    for (int r = 0; r < 3; ++r)
        QVERIFY(list->rowText(r).endsWith(order.at(r)));
    // Worked out from the expected order, so the table needs no extra column for it.
    const bool moved = order != QStringList { u":a:"_s, u":b:"_s, u":c:"_s };
    QCOMPARE(editor.caption(), moved ? u"Grinwright p.asl*"_s : u"Grinwright p.asl"_s);
    if (moved) {
        // The selection follows the dragged entry. The code is built from its old row: from = 2
        // gives :c:.
        QCOMPARE(pack.Items.at(pack.SelIndex).PasteSmile, u":"_s + QChar(u'a' + from) + u':');
        editor.action(u"mnu_S_U"_s)->trigger();
        // After undo the entry is back at its old index, and this was the only step.
        QCOMPARE(pack.Items.at(from).PasteSmile, u":"_s + QChar(u'a' + from) + u':');
        QVERIFY(!editor.action(u"mnu_S_U"_s)->isEnabled());
    }
}

// The grid holds the indices of the entries that have a cell, so moving an entry can change these
// numbers even when no entry is shown or hidden.
void TestPackWork::previewFollowsAMove()
{
    Folder f;
    QVERIFY(f.ok);
    // Hidden entries have no cell: a drag of the first entry to the end changes which entries
    // have one, though the entry it lands on had one already.
    QVERIFY(writeFile(f.pack(),
        Header + entryLine(u"a.gif"_s, u":a:"_s) + "Smiley* = \"b.gif\", 0, \":b:\", \":b:\"\r\n"
            + entryLine(u"c.gif"_s, u":c:"_s) + entryLine(u"d.gif"_s, u":d:"_s)));
    Editor editor;
    editor.openFile(f.pack());
    showActive(editor);
    editor.choose(u"mnu_S_V"_s);
    auto *grid = editor.window->findChild<PickerGrid *>(u"pic_Picker"_s);
    QVERIFY(grid);
    // The second of the four entries is hidden, so index 1 is missing.
    QCOMPARE(grid->entries(), (QList<int> { 0, 2, 3 }));

    EntryList *list = editor.list();
    std::unique_ptr<QMimeData> data(list->model()->mimeData({ list->model()->index(0, 0) }));
    // The lower half of the last row means behind it. The order becomes :b:, :c:, :d:, :a:, with
    // the hidden entry now at index 0.
    QVERIFY(dropOnList(list, *data, inRow(list, 3, true)));
    QCOMPARE(editor.window->pack().Items.at(3).PasteSmile, u":a:"_s);
    // The cells are now 1, 2 and 3. A grid refreshed only at the drop's target would still hold 0.
    QCOMPARE(grid->entries(), (QList<int> { 1, 2, 3 }));
    editor.action(u"mnu_S_U"_s)->trigger();
    // Undo has to rebuild the grid as well as the list.
    QCOMPARE(grid->entries(), (QList<int> { 0, 2, 3 }));
}

// With room left on the screen, the window grows by the height the bar needs and shrinks back when
// the bar closes. The test keeps the place of every other control and compares it while the bar is
// open.
void TestPackWork::findBarGrowsTheWindow()
{
    Folder f;
    QVERIFY(f.ok);
    Editor editor;
    editor.openFile(f.pack());
    showActive(editor);
    auto *bar = editor.find<FindBar>(u"bar_Find"_s);
    QVERIFY(bar->isHidden());
    const QSize windowBefore = editor.window->size();
    QList<QWidget *> others = editor.frame()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The bar is the one child that may change its place, so it is left out of the comparison.
    others.removeOne(bar);
    QList<QRect> places;
    for (const QWidget *w : others)
        places.append(w->geometry());

    QTest::keyClick(editor.list(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->box()->hasFocus());
    // Retried because the window system may apply the new height some time after the request.
    QTRY_VERIFY(editor.window->height() > windowBefore.height());
    QCOMPARE(editor.window->width(), windowBefore.width());
    // Every other control stays where it was and whole; the bar lies under the list, over none.
    for (qsizetype i = 0; i < others.size(); ++i) {
        QCOMPARE(others.at(i)->geometry(), places.at(i));
        QVERIFY2(!others.at(i)->geometry().intersects(bar->geometry()),
            qPrintable(others.at(i)->objectName()));
    }
    QVERIFY(editor.frame()->rect().contains(bar->geometry()));
    QVERIFY(bar->geometry().top() > editor.list()->geometry().bottom());
    QCOMPARE(bar->geometry().left(), editor.list()->geometry().left());
    // The box must get its full height; a bar squeezed to fit would pass the position checks
    // above.
    QVERIFY(bar->box()->height() >= bar->box()->minimumSizeHint().height());

    // The search follows each letter typed, without Enter. "c.g" matches only the path c.gif, at
    // index 2.
    QTest::keyClicks(bar->box(), u"c.g"_s);
    QCOMPARE(editor.window->pack().SelIndex, 2);
    QTest::keyClick(bar->box(), Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    // Closing the bar gives the focus back to the list, which the keys sent below rely on.
    QVERIFY(editor.list()->hasFocus());
    QTRY_COMPARE(editor.window->size(), windowBefore);

    // F3 opens it again with the text it held and goes on.
    QTest::keyClick(editor.list(), Qt::Key_Home);
    // Home put the selection back on the first entry, so reaching index 2 shows that F3 really
    // searched with the old text.
    QTest::keyClick(editor.list(), Qt::Key_F3);
    QVERIFY(bar->isVisible());
    QCOMPARE(editor.window->pack().SelIndex, 2);
}

// In these rows the window cannot grow by the whole height of the bar: not at all in the first two
// and by 5 pixels in the last.
void TestPackWork::findBarStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("room"); // pixels under the window's frame, for a window not maximised

    QTest::newRow("maximised") << u"maximised"_s << 0;
    QTest::newRow("as high as the screen") << u"normal"_s << 0;
    QTest::newRow("with less room below than the bar") << u"normal"_s << 5;
}

// The counterpart of findBarGrowsTheWindow: when the screen has no room, the list gives up the
// missing height and the text boxes stay put.
void TestPackWork::findBarStaysOnTheScreen()
{
    QFETCH(QString, window);
    QFETCH(int, room);
    Folder f;
    QVERIFY(f.ok);
    Editor editor;
    editor.openFile(f.pack());
    showActive(editor);
    // The area left by task bars and the like, which is the limit a window has to keep to.
    const QRect screen = editor.window->screen()->availableGeometry();
    if (window == u"maximised") {
        editor.window->showMaximized();
        QTRY_VERIFY(editor.window->isMaximized());
        QTRY_COMPARE(editor.window->frameGeometry().bottom(), screen.bottom());
    } else {
        // The frame from the screen's top to room pixels above its bottom.
        const QRect frame = editor.window->frameGeometry();
        const QRect inner = editor.window->geometry();
        // setGeometry() places the window without its frame, so the frame's share is taken off.
        // With a frame 30 pixels higher than the inside, a screen of 800 and room 5, the inside
        // gets 765 and the whole window 795.
        const int frameHeight = frame.height() - inner.height();
        editor.window->setGeometry(inner.x(), screen.top() + (inner.top() - frame.top()),
            inner.width(), screen.height() - frameHeight - room);
        QTRY_COMPARE(editor.window->frameGeometry().bottom(), screen.bottom() - room);
    }
    const QRect windowBefore = editor.window->geometry();
    auto *bar = editor.find<FindBar>(u"bar_Find"_s);
    // Only text boxes are recorded. The list is missing on purpose, since it is meant to shrink
    // here.
    QList<QWidget *> fields;
    for (const QString &name : { u"txt_Name"_s, u"txt_Autor"_s, u"txt_Date"_s, u"txt_Ver"_s,
             u"txt_SelSize"_s, u"txt_ButSmile"_s, u"txt_Smile0"_s })
        fields.append(editor.box(name));
    QList<QRect> places;
    for (const QWidget *w : fields)
        places.append(w->geometry());

    QTest::keyClick(editor.list(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    // A fixed wait, because some of the checks below are about things that stay put. They would
    // already pass before a late resize arrives, so retrying them would prove nothing.
    QTest::qWait(50);
    // The window keeps to the screen, the bar lies whole on it under the list, and the list
    // gave up the height the window could not grow by.
    QVERIFY2(editor.window->frameGeometry().bottom() <= screen.bottom(),
        qPrintable(QString::number(editor.window->frameGeometry().bottom())));
    // What room there was below, the window took.
    QCOMPARE(editor.window->frameGeometry().bottom(), screen.bottom());
    // Put into global coordinates, which is what the screen's rectangle uses.
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY2(screen.contains(barOnScreen), qPrintable(QString::number(barOnScreen.bottom())));
    QVERIFY(editor.frame()->rect().contains(bar->geometry()));
    QVERIFY(bar->geometry().top() > editor.list()->geometry().bottom());
    QVERIFY(bar->box()->height() >= bar->box()->minimumSizeHint().height());
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(fields.at(i)->geometry(), places.at(i));

    QTest::keyClick(bar->box(), Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    // The exact old geometry must return, for a maximised window too, so neither the growth nor
    // the shrunken list is left behind.
    QTRY_COMPARE(editor.window->geometry(), windowBefore);
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(fields.at(i)->geometry(), places.at(i));
    // The list reaches down past the top of txt_Ver again, so it has its height back.
    QVERIFY(editor.list()->geometry().bottom() > editor.box(u"txt_Ver"_s)->geometry().top());
}

// The search covers the codes, the pasted code and the path. The rows build on five entries: 0 and
// 3 have "cat" in their codes, 2 only in the pasted code CatNap, 1 is :dog: and 4 is x.gif.
void TestPackWork::find_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("enters");
    QTest::addColumn<int>("found");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<int>("erased"); // Backspaces after the text

    // Starting at :dog:, the next match is CatNap at index 2, found although the letter case
    // differs.
    QTest::newRow("pasted code, letter case ignored") << 1 << u"cat"_s << 0 << 2 << false << 0;
    // The entry already selected is tried first, so the selection does not move while it still
    // matches.
    QTest::newRow("the current entry first") << 0 << u"=^"_s << 0 << 0 << false << 0;
    QTest::newRow("Enter goes on") << 1 << u"cat"_s << 1 << 3 << false << 0;
    // Typing finds 2, the first Enter 3, and the second passes 4 without a match and goes on from
    // the top to 0.
    QTest::newRow("round past the end") << 1 << u"cat"_s << 2 << 0 << false << 0;
    // The lone colon still matches entry 0, and only the next letter moves the search on to 1.
    QTest::newRow("a code") << 0 << u":dog:"_s << 0 << 1 << false << 0;
    QTest::newRow("a path, letter case ignored") << 0 << u"X.G"_s << 0 << 4 << false << 0;
    // With no match the selection stays on the starting entry, and Enter does not move it either.
    QTest::newRow("nothing found") << 1 << u"zebra"_s << 1 << 1 << true << 0;
    // Five Backspaces empty the box. The status has to go away then, as nothing is being searched
    // for.
    QTest::newRow("nothing found, then the box emptied") << 1 << u"zebra"_s << 0 << 1 << false << 5;
}

void TestPackWork::find()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(int, enters);
    QFETCH(int, found);
    QFETCH(bool, notFound);
    QFETCH(int, erased);
    QTemporaryDir dir;
    // No picture names (the folder holds a file, so the empty name is found): the picture
    // message would otherwise come with every entry found.
    const QString file = dir.filePath(u"p.asl"_s);
    // Each entry differs in where its text stands: in one of several codes, in the pasted code
    // alone, or in the path. Changing one of these lines changes the indices expected in
    // find_data().
    QVERIFY(writeFile(file,
        Header + "Smiley = \"\", 0, \":cat: =^.^=\", \":cat:\"\r\n"
            + "Smiley = \"\", 0, \":dog:\", \":dog:\"\r\n"
            + "Smiley = \"\", 0, \":nap:\", \"CatNap\"\r\n"
            + "Smiley = \"\", 0, \":CAT2: :c2:\", \":c2:\"\r\n"
            + "Smiley = \"x.gif\", 0, \":x:\", \":x:\"\r\n"));
    QVERIFY(writeFile(dir.filePath(u"x.gif"_s), "GIF89a"));
    Editor editor;
    editor.openFile(file);
    editor.messages.shown.clear();
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    editor.list()->setFocus();
    // Selection starts at the first row, so this many Down keys lead to the starting index.
    for (int i = 0; i < start; ++i)
        QTest::keyClick(editor.list(), Qt::Key_Down);
    editor.choose(u"mnu_S_F"_s);
    auto *bar = editor.find<FindBar>(u"bar_Find"_s);
    // Taken with the bar open and no status shown yet, to be compared once the status may have
    // appeared.
    const int width = bar->box()->width();
    QTest::keyClicks(bar->box(), text);
    for (int i = 0; i < enters; ++i)
        QTest::keyClick(bar->box(), Qt::Key_Return);
    for (int i = 0; i < erased; ++i)
        QTest::keyClick(bar->box(), Qt::Key_Backspace);
    QCOMPARE(editor.window->pack().SelIndex, found);
    QCOMPARE(editor.list()->currentRow(), found);
    // isVisible() is true only in a shown window, which is one reason the window is shown above.
    QCOMPARE(editor.find<QLabel>(u"lbl_FindStatus"_s)->isVisible(), notFound);
    // «Не найдено» takes no room from the box.
    QCOMPARE(bar->box()->width(), width);
    // A search without a result is told by the status label alone and opens no message.
    QCOMPARE(editor.messages.texts(), QStringList());
}

// Offers the pictures below the pack folder that no entry names, lets the user pick some, and adds
// them the way the file dialog does.
void TestPackWork::unusedPicturesOffered()
{
    Folder f;
    QVERIFY(f.ok);
    // An export's copies in a theme folder are no pictures the pack forgot.
    QVERIFY(writeFile(f.path(u"faces/emoticons.xml"_s), "<messaging-emoticon-map/>"));
    QVERIFY(writeFile(f.path(u"faces/a.gif"_s), "GIF89a"));
    QVERIFY(writeFile(f.path(u"faces/deep/b.gif"_s), "GIF89a"));
    Editor editor;
    editor.openFile(f.pack());
    editor.choose(u"mnu_S_N"_s);
    // The dialog does not block: choose() has already returned while it is still open, so the test
    // can work in it directly.
    auto *dialog = editor.window->findChild<QDialog *>(u"dlg_Unused"_s);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *list = editor.window->findChild<QListWidget *>(u"lst_Unused"_s);
    QStringList listed;
    for (int r = 0; r < list->count(); ++r)
        listed.append(list->item(r)->text());
    // Left out are a.gif, b.gif and c.gif, which the pack names, notes.txt, the folder called
    // folder.gif and all of faces, including its subfolder. The names are relative, with
    // backslashes as in the pack.
    QCOMPARE(
        listed, (QStringList { u"img\\B.png"_s, u"img\\new one.gif"_s, u"img\\sub\\deep.jpg"_s }));

    // All are offered, none chosen: Add waits for a choice. The user takes two.
    QVERIFY(list->selectedItems().isEmpty());
    auto *add = editor.window->findChild<QPushButton *>(u"cmd_UnusedAdd"_s);
    QVERIFY(!add->isEnabled());
    // Items 0 and 2 are B.png and deep.jpg. The gap between them shows that just the chosen ones
    // are added, not a range.
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    QVERIFY(add->isEnabled());
    editor.messages.shown.clear();
    add->click();
    QVERIFY(!dialog->isVisible());
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Count, 5);
    QCOMPARE(pack.Items.at(3).Path, u"img\\B.png"_s);
    QCOMPARE(pack.Items.at(4).Path, u"img\\sub\\deep.jpg"_s);
    // Nothing was skipped, so the message is the count alone.
    QCOMPARE(editor.messages.texts(), QStringList { u"Добавлено картинок: 2."_s });

    // With every picture named there is nothing to offer.
    editor.dialog.answerMany({ f.path(u"img/new one.gif"_s) });
    // Adds the one picture left unchosen above, after which each picture offered earlier has an
    // entry.
    editor.choose(u"mnu_S_P"_s);
    editor.messages.shown.clear();
    editor.choose(u"mnu_S_N"_s);
    // This message comes in place of an empty dialog.
    QCOMPARE(editor.messages.texts(),
        QStringList { u"Все картинки в папке пакета уже названы смайлами."_s });
}

// Makes this source a test program of its own, with a main() that runs the slots of TestPackWork.
QTEST_MAIN(TestPackWork)
#include "tst_packwork.moc"
