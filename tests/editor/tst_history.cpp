// SPDX-License-Identifier: GPL-3.0-or-later
// What is unsaved, the question that guards it, and Undo and Redo.
#include "editorfixture.h"

#include "packwriter.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using Answer = MessageBox::Answer;

enum class Command { Quit, CloseWindow, Close, New, Open, Import };
enum class Step { EntryTyping, HeaderTyping, Hidden, Picture, MenuCommand, AddPictures, Drag };

QStringList headerTexts(const SmilePack &pack)
{
    QStringList texts;
    for (int f = 0; f < HeaderFieldCount; ++f)
        texts.append(pack.header(static_cast<HeaderField>(f)));
    return texts;
}

// The whole entry, where it came from included, so that a failing comparison shows it.
QStringList exactEntries(const SmilePack &pack)
{
    QStringList out;
    for (const SmileItem &item : pack.Items)
        out.append(u"%1 line %2%3"_s.arg(itemText(item))
                       .arg(item.sourceLine)
                       .arg(item.changed ? u" changed"_s : QString()));
    return out;
}

struct Snapshot
{
    QStringList header;
    QStringList entries;
    QStringList rows;
    QStringList shown;
    int current = -1;

    static Snapshot of(const Editor &editor)
    {
        const SmilePack &pack = editor.window->pack();
        return { headerTexts(pack), exactEntries(pack), editor.rows(), editor.entryTexts(),
            pack.SelIndex };
    }
};

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(std::optional<MessageBox::Answer>)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void questionGuardsUnsavedChanges_data();
    void questionGuardsUnsavedChanges();
    void questionForAPackWithoutFile_data();
    void questionForAPackWithoutFile();
    void undoAndRedoEachStep_data();
    void undoAndRedoEachStep();
    void typingRunIsOneStep();
    void typingBackToTheStartIsNoStep_data();
    void typingBackToTheStartIsNoStep();
    void typingInsideABoxKeepsTheCursor_data();
    void typingInsideABoxKeepsTheCursor();
    void undoKeysFromAFocusedBox();
    void editsOfTwoKindsAreTwoSteps_data();
    void editsOfTwoKindsAreTwoSteps();
    void hiddenLookFollowsUndoKeysAtOnce();
    void fileCommandsStartANewHistory();
    void fileNameWithTheMarkShowsAsWritten();
};

void TestHistory::questionGuardsUnsavedChanges_data()
{
    QTest::addColumn<Command>("command");
    // None: nothing unsaved. "Save failing" is Save into a file that cannot be written.
    QTest::addColumn<std::optional<Answer>>("answer");
    QTest::addColumn<bool>("saveFails");
    const std::pair<const char *, Command> commands[] = {
        { "Quit", Command::Quit },
        { "window closed", Command::CloseWindow },
        { "Close", Command::Close },
        { "New", Command::New },
        { "Open", Command::Open },
        { "Import", Command::Import },
    };
    for (const auto &[name, command] : commands) {
        const QByteArray n(name);
        QTest::newRow(n + ", nothing unsaved") << command << std::optional<Answer>() << false;
        QTest::newRow(n + ", Save") << command << std::optional(Answer::Save) << false;
        QTest::newRow(n + ", Save failing") << command << std::optional(Answer::Save) << true;
        QTest::newRow(n + ", Don't save") << command << std::optional(Answer::Discard) << false;
        QTest::newRow(n + ", Cancel") << command << std::optional(Answer::Cancel) << false;
    }
}

void TestHistory::questionGuardsUnsavedChanges()
{
    QFETCH(Command, command);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(bool, saveFails);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.asl"_s);
    const QString other = dir.filePath(u"other.asl"_s);
    // Entries without a picture name: no picture message comes between the boxes.
    const QByteArray original = packOf({ QString() });
    QVERIFY(writeFile(file, original));
    QVERIFY(writeFile(other, packOf({ QString(), QString() })));
    const QString theme = dir.filePath(u"theme/theme.js"_s);
    QVERIFY(writeFile(theme, "{\"smileys\":[{\"filename\":\"a.gif\",\"textCodes\":[\":)\"]}]}"));
    QVERIFY(writeFile(dir.filePath(u"theme/a.gif"_s), "GIF89a"));
    const QString imported = dir.filePath(u"imported.asl"_s);

    Editor editor;
    editor.openFile(file);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    if (answer) {
        QTest::keyClicks(editor.box(u"txt_Name"_s), u" edited"_s);
        QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);
        editor.messages.answers = { *answer };
    } else {
        QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    }
    if (saveFails) {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir(dir.path()).mkdir(u"p.asl"_s));
    }
    editor.messages.shown.clear();
    const int dialogs = editor.dialog.shown.size();

    switch (command) {
    case Command::Quit:
        editor.choose(u"mnu_F_Q"_s);
        break;
    case Command::CloseWindow:
        editor.window->close();
        break;
    case Command::Close:
        editor.choose(u"mnu_F_C"_s);
        break;
    case Command::New:
        editor.newCancelled();
        break;
    case Command::Open:
        editor.openFile(other);
        break;
    case Command::Import:
        editor.dialog.answer(theme);
        editor.dialog.answer(imported);
        editor.choose(u"mnu_F_I"_s);
        break;
    }

    const bool goesOn = !answer || (*answer != Answer::Cancel && !saveFails);
    QCOMPARE(editor.messages.asked.size(), answer ? 1 : 0);
    if (answer) {
        const MessageBox::Question &asked = editor.messages.asked.at(0);
        QCOMPARE(asked.text, u"Сохранить изменения в «p.asl»?"_s);
        QCOMPARE((QStringList { asked.save, asked.discard, asked.cancel }),
            (QStringList { u"Сохранить"_s, u"Не сохранять"_s, u"Отмена"_s }));
    }
    QCOMPARE(editor.messages.texts(), saveFails ? QStringList { u"75"_s } : QStringList());

    const SmilePack &pack = editor.window->pack();
    if (goesOn) {
        switch (command) {
        case Command::Quit:
        case Command::CloseWindow:
            QVERIFY(!editor.window->isVisible());
            break;
        case Command::Close:
            QVERIFY(editor.frame()->isHidden());
            QCOMPARE(editor.caption(), u"Grinwright"_s);
            break;
        case Command::New:
            QCOMPARE(pack.Name, u"New Smile"_s);
            QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
            break;
        case Command::Open:
            QCOMPARE(pack.PackFile, other);
            QCOMPARE(editor.caption(), u"Grinwright other.asl"_s);
            break;
        case Command::Import:
            QCOMPARE(pack.PackFile, imported);
            QCOMPARE(editor.caption(), u"Grinwright imported.asl"_s);
            break;
        }
    } else {
        // Nothing changed: the program, the pack with its edit, its file, and no dialog.
        QVERIFY(editor.window->isVisible());
        QVERIFY(!editor.frame()->isHidden());
        QCOMPARE(pack.PackFile, file);
        QCOMPARE(pack.Name, u"Pack edited"_s);
        QCOMPARE(editor.box(u"txt_Name"_s)->text(), u"Pack edited"_s);
        QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);
        QCOMPARE(editor.dialog.shown.size(), dialogs);
    }
    if (saveFails)
        QVERIFY(QFileInfo(file).isDir());
    else if (answer == Answer::Save)
        QVERIFY(readFile(file).startsWith("Name = \"Pack edited\"\r\n"));
    else
        QCOMPARE(readFile(file), original);
}

void TestHistory::questionForAPackWithoutFile_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QStringList>("question"); // text, then the three buttons
    QTest::newRow("built-in Russian") << QString()
                                      << QStringList { u"Сохранить изменения в «Новый пакет»?"_s,
                                             u"Сохранить"_s, u"Не сохранять"_s, u"Отмена"_s };
    QTest::newRow("English Lang.ini") << QStringLiteral(ENGLISH_LANG_INI)
                                      << QStringList { u"Save the changes to \"New pack\"?"_s,
                                             u"Save"_s, u"Don't save"_s, u"Cancel"_s };
}

void TestHistory::questionForAPackWithoutFile()
{
    QFETCH(QString, langFile);
    QFETCH(QStringList, question);
    QTemporaryDir dir;
    Editor editor(langFile);
    editor.newCancelled();
    QTest::keyClicks(editor.entryBox(2), u"x"_s);

    // Save runs Save As; cancelling its dialog stops Close.
    editor.messages.answers = { Answer::Save };
    editor.dialog.cancel();
    editor.choose(u"mnu_F_C"_s);
    const MessageBox::Question &asked = editor.messages.asked.at(0);
    QCOMPARE((QStringList { asked.text, asked.save, asked.discard, asked.cancel }), question);
    QVERIFY(!editor.frame()->isHidden());
    QCOMPARE(editor.window->pack().Items.at(0).Smiles, u"=)x"_s);

    editor.messages.answers = { Answer::Save };
    editor.dialog.answer(dir.filePath(u"kept.asl"_s));
    editor.choose(u"mnu_F_C"_s);
    QVERIFY(editor.frame()->isHidden());
    QVERIFY(readFile(dir.filePath(u"kept.asl"_s)).contains("\"=)x\""));
}

void TestHistory::undoAndRedoEachStep_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("command"); // the Smileys menu's action, for a menu command
    QTest::newRow("typing into an entry box") << Step::EntryTyping << QString();
    QTest::newRow("typing into a header box") << Step::HeaderTyping << QString();
    QTest::newRow("hidden flag") << Step::Hidden << QString();
    QTest::newRow("picture picked") << Step::Picture << QString();
    QTest::newRow("Add") << Step::MenuCommand << u"mnu_S_A"_s;
    QTest::newRow("Delete") << Step::MenuCommand << u"mnu_S_D"_s;
    QTest::newRow("pictures added") << Step::AddPictures << QString();
    QTest::newRow("move up") << Step::MenuCommand << u"mnu_S_H"_s;
    QTest::newRow("move down") << Step::MenuCommand << u"mnu_S_L"_s;
    QTest::newRow("row dragged") << Step::Drag << QString();
}

void TestHistory::undoAndRedoEachStep()
{
    QFETCH(Step, step);
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"a.gif"_s, u"b.gif"_s, u"c.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    QAction *undo = editor.action(u"mnu_S_U"_s);
    QAction *redo = editor.action(u"mnu_S_R"_s);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(editor.list(), Qt::Key_Down);
    const Snapshot before = Snapshot::of(editor);
    // What a save would write: an undone step leaves no trace in the file.
    const QByteArray bytesBefore = packBytes(editor.window->pack());

    switch (step) {
    case Step::EntryTyping:
        QTest::keyClicks(editor.entryBox(3), u"!"_s);
        break;
    case Step::HeaderTyping:
        QTest::keyClicks(editor.box(u"txt_Autor"_s), u"!"_s);
        break;
    case Step::Hidden:
        QTest::mouseClick(editor.find<QCheckBox>(u"chk_Hidden"_s), Qt::LeftButton);
        break;
    case Step::Picture:
        editor.dialog.answer(dir.filePath(u"new.gif"_s));
        editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
        break;
    case Step::MenuCommand:
        editor.choose(command);
        break;
    case Step::AddPictures:
        QVERIFY(writeFile(dir.filePath(u"new one.gif"_s), "GIF89a"));
        QVERIFY(writeFile(dir.filePath(u"two.gif"_s), "GIF89a"));
        editor.dialog.answerMany({ dir.filePath(u"new one.gif"_s), dir.filePath(u"two.gif"_s) });
        editor.choose(u"mnu_S_P"_s);
        break;
    case Step::Drag: {
        editor.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
        EntryList *list = editor.list();
        const std::unique_ptr<QMimeData> data(
            list->model()->mimeData({ list->model()->index(1, 0) }));
        QVERIFY(dropOnList(list, *data, inRow(list, 2, true)));
        break;
    }
    }
    const Snapshot after = Snapshot::of(editor);
    const QByteArray bytesAfter = packBytes(editor.window->pack());
    QVERIFY(bytesAfter != bytesBefore);
    QVERIFY(after.header != before.header || after.entries != before.entries);
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);
    QVERIFY(undo->isEnabled());

    // Away from the touched entry, so that Undo must bring it back to show it.
    QTest::keyClick(editor.list(), Qt::Key_Home);
    editor.messages.shown.clear();
    undo->trigger();
    const Snapshot undone = Snapshot::of(editor);
    QCOMPARE(undone.header, before.header);
    QCOMPARE(undone.entries, before.entries);
    QCOMPARE(undone.rows, before.rows);
    if (step != Step::HeaderTyping) {
        QCOMPARE(undone.current, before.current);
        QCOMPARE(undone.shown, before.shown);
        QCOMPARE(editor.list()->currentRow(), before.current);
    }
    QCOMPARE(editor.box(u"txt_Autor"_s)->text(), before.header.at(1));
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(packBytes(editor.window->pack()), bytesBefore);

    redo->trigger();
    const Snapshot redone = Snapshot::of(editor);
    QCOMPARE(redone.header, after.header);
    QCOMPARE(redone.entries, after.entries);
    QCOMPARE(redone.rows, after.rows);
    if (step != Step::HeaderTyping) {
        QCOMPARE(redone.current, after.current);
        QCOMPARE(redone.shown, after.shown);
    }
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);
    QVERIFY(!redo->isEnabled());
    QCOMPARE(packBytes(editor.window->pack()), bytesAfter);

    undo->trigger();
    const Snapshot undoneAgain = Snapshot::of(editor);
    QCOMPARE(undoneAgain.entries, before.entries);
    QCOMPARE(undoneAgain.rows, before.rows);
    QCOMPARE(undoneAgain.header, before.header);
    QCOMPARE(packBytes(editor.window->pack()), bytesBefore);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
}

void TestHistory::typingRunIsOneStep()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"a.gif"_s, u"b.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    QTest::keyClicks(editor.entryBox(2), u"abc"_s);
    QTest::keyClicks(editor.entryBox(3), u"de"_s);
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QTest::keyClicks(editor.entryBox(2), u"f"_s);
    QTest::keyClick(editor.list(), Qt::Key_Up);
    QTest::keyClicks(editor.entryBox(2), u"g"_s);

    QAction *undo = editor.action(u"mnu_S_U"_s);
    const QList<QStringList> expected = {
        { u"s1abc|p1de"_s, u"s2f|p2"_s }, // the second run into the first entry's box
        { u"s1abc|p1de"_s, u"s2|p2"_s },
        { u"s1abc|p1"_s, u"s2|p2"_s },
        { u"s1|p1"_s, u"s2|p2"_s },
    };
    for (const QStringList &entries : expected) {
        undo->trigger();
        QStringList shown;
        for (const SmileItem &item : editor.window->pack().Items)
            shown.append(item.Smiles + u'|' + item.PasteSmile);
        QCOMPARE(shown, entries);
    }
    QVERIFY(!undo->isEnabled());
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
}

void TestHistory::typingBackToTheStartIsNoStep_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("header box") << u"txt_Autor"_s;
    QTest::newRow("entry box") << u"txt_Smile2"_s;
}

void TestHistory::typingBackToTheStartIsNoStep()
{
    QFETCH(QString, box);
    QTemporaryDir dir;
    const QByteArray original = packOf({ QString(), QString() });
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), original));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    QAction *undo = editor.action(u"mnu_S_U"_s);
    // After an earlier step, so that the run's end is not the start of the history.
    QTest::keyClicks(editor.entryBox(1), u"5"_s);
    QTest::keyClick(editor.list(), Qt::Key_Down);
    const QByteArray start = packBytes(editor.window->pack());

    QTest::keyClicks(editor.box(box), u"x"_s);
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);
    QTest::keyClick(editor.box(box), Qt::Key_Backspace);
    QCOMPARE(packBytes(editor.window->pack()), start);
    // The earlier step is all that is left to undo.
    undo->trigger();
    QCOMPARE(packBytes(editor.window->pack()), original);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    QVERIFY(!undo->isEnabled());

    // Right after opening: the run that returns to the start leaves nothing unsaved.
    editor.openFile(dir.filePath(u"p.asl"_s));
    QTest::keyClicks(editor.box(box), u"x"_s);
    QTest::keyClick(editor.box(box), Qt::Key_Backspace);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!editor.window->isWindowModified());
    QCOMPARE(packBytes(editor.window->pack()), original);
}

void TestHistory::typingInsideABoxKeepsTheCursor_data()
{
    typingBackToTheStartIsNoStep_data();
}

void TestHistory::typingInsideABoxKeepsTheCursor()
{
    QFETCH(QString, box);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ QString() })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    QLineEdit *edit = editor.box(box);
    const QString start = edit->text();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Right);
    // Each key is a step whose redo puts the text back into the box it came from.
    QTest::keyClicks(edit, u"xy"_s);
    const QString typed = start.left(1) + u"xy"_s + start.mid(1);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(edit->cursorPosition(), 3);
    editor.action(u"mnu_S_U"_s)->trigger();
    QCOMPARE(edit->text(), start);
    editor.action(u"mnu_S_R"_s)->trigger();
    QCOMPARE(edit->text(), typed);
}

void TestHistory::undoKeysFromAFocusedBox()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"a.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    QLineEdit *box = editor.entryBox(2);
    box->setFocus();
    QTest::keyClicks(box, u"ab"_s);
    QTest::keyClicks(editor.box(u"txt_Name"_s), u"!"_s);
    box->setFocus();

    // One history: the first undo takes back the name typed last, not the focused box's text.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().Name, u"Pack"_s);
    QCOMPARE(box->text(), u"s1ab"_s);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), u"s1"_s);
    QCOMPARE(editor.window->pack().Items.at(0).Smiles, u"s1"_s);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.window->pack().Items.at(0).Smiles, u"s1ab"_s);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().Name, u"Pack!"_s);
    QCOMPARE(editor.box(u"txt_Name"_s)->text(), u"Pack!"_s);
}

// Typing runs merge only within one box, and a picture pick never merges: each of these
// pairs is undone one edit at a time.
void TestHistory::editsOfTwoKindsAreTwoSteps_data()
{
    QTest::addColumn<bool>("picks"); // two picture picks, else Name then Author typed
    QTest::newRow("typing in Name, then in Author") << false;
    QTest::newRow("two picture picks on one entry") << true;
}

void TestHistory::editsOfTwoKindsAreTwoSteps()
{
    QFETCH(bool, picks);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"a.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    // What the pack shows: the header's Name and Author and the entry's picture.
    const auto shown = [&] {
        const SmilePack &pack = editor.window->pack();
        return QStringList { pack.Name, pack.Author, pack.Items.at(0).Path };
    };
    const QStringList start = shown();
    QStringList afterFirst;
    if (picks) {
        for (const QString &picture : { u"one.gif"_s, u"two.gif"_s }) {
            QVERIFY(writeFile(dir.filePath(picture), "GIF89a"));
            editor.dialog.answer(dir.filePath(picture));
            editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
            if (afterFirst.isEmpty())
                afterFirst = shown();
        }
    } else {
        QTest::keyClicks(editor.box(u"txt_Name"_s), u"!"_s);
        afterFirst = shown();
        QTest::keyClicks(editor.box(u"txt_Autor"_s), u"?"_s);
    }
    QVERIFY(afterFirst != start);
    QVERIFY(shown() != afterFirst);

    QAction *undo = editor.action(u"mnu_S_U"_s);
    undo->trigger();
    QCOMPARE(shown(), afterFirst);
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(shown(), start);
    QVERIFY(!undo->isEnabled());
}

// The list is told at once when Undo or Redo from the keyboard changes a row's hidden flag:
// the row's muted look must not wait for something else to repaint it.
void TestHistory::hiddenLookFollowsUndoKeysAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf({ u"a.gif"_s, u"b.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QTest::mouseClick(editor.find<QCheckBox>(u"chk_Hidden"_s), Qt::LeftButton);
    QVERIFY(editor.window->pack().Items.at(1).Hidden);

    QAbstractItemModel *model = editor.list()->model();
    const auto muted = [&] {
        return model->data(model->index(1, 0), Qt::ForegroundRole).isValid();
    };
    QVERIFY(muted());
    for (const auto &[key, modifiers, hidden] : { std::tuple(Qt::Key_Z, Qt::ControlModifier, false),
             std::tuple(Qt::Key_Y, Qt::ControlModifier, true) }) {
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QTest::keyClick(editor.list(), key, modifiers);
        QCOMPARE(editor.window->pack().Items.at(1).Hidden, hidden);
        QCOMPARE(muted(), hidden);
        bool told = false;
        for (const QList<QVariant> &signal : std::as_const(changed)) {
            const QModelIndex first = signal.at(0).toModelIndex();
            const QModelIndex last = signal.at(1).toModelIndex();
            told = told || (first.row() <= 1 && last.row() >= 1);
        }
        QVERIFY2(told, hidden ? "Redo" : "Undo");
    }
}

void TestHistory::fileCommandsStartANewHistory()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"p.asl"_s);
    QVERIFY(writeFile(file, packOf({ u"a.gif"_s })));
    Editor editor;
    editor.openFile(file);
    QAction *undo = editor.action(u"mnu_S_U"_s);
    QTest::keyClicks(editor.entryBox(1), u"7"_s);
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    // Undoing past the save is unsaved again; redoing back to it is not.
    undo->trigger();
    QCOMPARE(editor.caption(), u"Grinwright p.asl*"_s);
    editor.action(u"mnu_S_R"_s)->trigger();
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);

    QVERIFY(undo->isEnabled());
    editor.openFile(file);
    QVERIFY(!undo->isEnabled());
    QTest::keyClicks(editor.entryBox(1), u"8"_s);
    editor.messages.answers = { Answer::Discard };
    editor.newCancelled();
    QVERIFY(!undo->isEnabled());
    QCOMPARE(editor.caption(), u"Grinwright p.asl"_s);
    editor.choose(u"mnu_S_A"_s);
    editor.messages.answers = { Answer::Discard };
    editor.choose(u"mnu_F_C"_s);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(editor.messages.asked.size(), 2);
}

void TestHistory::fileNameWithTheMarkShowsAsWritten()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"a[*]b.asl"_s);
    QVERIFY(writeFile(file, packOf({ u"a.gif"_s })));
    Editor editor;
    editor.openFile(file);
    QCOMPARE(editor.caption(), u"Grinwright a[*]b.asl"_s);
    QTest::keyClicks(editor.entryBox(1), u"7"_s);
    QCOMPARE(editor.caption(), u"Grinwright a[*]b.asl*"_s);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
