// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start-up state, its two states, layout, tab order, shortcuts and captions.
#include "captions.h"
#include "editorfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// verifyNoPackState expects these disabled and verifyPackState expects them enabled. The mnu_S
// items are left out because only their menu changes state.
const QStringList PackCommands = { u"mnu_F_S"_s, u"mnu_F_SA"_s, u"mnu_F_C"_s };
// Both state helpers walk this list, so a command added here must stay enabled with and without a
// pack.
const QStringList AlwaysCommands = { u"mnu_F_L"_s, u"mnu_F_N"_s, u"mnu_F_Q"_s, u"mnu_Ab"_s };

// Tests call this at start-up, after closing a pack, after a file is refused and after shortcuts
// without a pack, so every check must hold whatever happened before. QVERIFY and QCOMPARE return
// from the function they stand in, which here is the helper and not the calling test.
void verifyNoPackState(const Editor &editor)
{
    QVERIFY(editor.frame()->isHidden());
    QVERIFY(!editor.find<QMenu>(u"mnu_S"_s)->isEnabled());
    for (const QString &name : PackCommands)
        QVERIFY2(!editor.action(name)->isEnabled(), qPrintable(name));
    for (const QString &name : AlwaysCommands)
        QVERIFY2(editor.action(name)->isEnabled(), qPrintable(name));
    QCOMPARE(editor.caption(), u"Grinwright"_s);
    QCOMPARE(editor.list()->rowCount(), 0);
    QVERIFY(!editor.preview()->hasPicture());
    QCOMPARE(editor.window->pack().Count, 0);
    // -1 means no entry is selected. With Count at 0 even index 0 would be out of range.
    QCOMPARE(editor.window->pack().SelIndex, -1);
}

// The caption is a parameter because the file name in it depends on what the test opened earlier.
void verifyPackState(const Editor &editor, const QString &caption)
{
    // isHidden() tells whether the frame itself was hidden. isVisible() would also be false while
    // the window has not been shown, and showPackAndHidePack never shows it.
    QVERIFY(!editor.frame()->isHidden());
    QVERIFY(editor.find<QMenu>(u"mnu_S"_s)->isEnabled());
    for (const QString &name : PackCommands + AlwaysCommands)
        QVERIFY2(editor.action(name)->isEnabled(), qPrintable(name));
    QCOMPARE(editor.caption(), caption);
}

// Lets one comparison serve menus, actions and labels alike. A null pointer or another kind of
// control gives the marker text at the end, so the comparison fails with a readable message. A new
// kind of captioned control in captionTable() needs its own branch here.
QString captionOf(const QObject *control)
{
    if (const auto *menu = qobject_cast<const QMenu *>(control))
        return menu->title();
    if (const auto *action = qobject_cast<const QAction *>(control))
        return action->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return u"<not a captioned control>"_s;
}

// Key events reach the focus widget and the shortcuts only in an active window. Activation may
// come some time after the request, hence the wait at the end.
void showActive(const Editor &editor)
{
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
}

} // namespace

// Each test builds its own Editor, so no pack, caption or message carries over from one to the
// next and their order does not matter. A slot ending in _data fills the table for the slot of the
// same name, which then runs once for each row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsWithoutPack();
    void showPackAndHidePack();
    void showPackOnEmptyListChangesNothing();
    void windowStartsAtItsLeastSize();
    void tabOrder();
    void smileyShortcutsWorkFromTextBoxes();
    void smileyShortcutsDoNothingWithoutPack();
    void everyCaptionReachesItsControl_data();
    void everyCaptionReachesItsControl();
    void captionsAreNotClipped_data();
    void captionsAreNotClipped();
    void aboutOpensInBothStates_data();
    void aboutOpensInBothStates();
};

void TestMainWindow::startsWithoutPack()
{
    Editor editor;
    verifyNoPackState(editor);
    QCOMPARE(editor.window->fileMenuCaption(), u"Файл"_s);
    // A text box would take Ctrl+A as Select All; smileyShortcutsWorkFromTextBoxes checks that the
    // command wins.
    QCOMPARE(editor.action(u"mnu_S_A"_s)->shortcut(), QKeySequence(u"Ctrl+A"_s));
    QCOMPARE(editor.action(u"mnu_S_D"_s)->shortcut(), QKeySequence(u"Ctrl+D"_s));
    // The two items stay enabled themselves; their menu is what is switched.
    QVERIFY(editor.action(u"mnu_S_A"_s)->isEnabled());
    QVERIFY(editor.action(u"mnu_S_D"_s)->isEnabled());
    QVERIFY(editor.action(u"mnus"_s)->isSeparator());
}

// Goes from no pack to a named one, back to none, and then to a new pack whose file dialog is
// cancelled, checking the whole state after each step.
void TestMainWindow::showPackAndHidePack()
{
    QTemporaryDir dir;
    Editor editor;
    // The scripted answer has to be in place before the command is chosen, because the command
    // asks for a file name while choose() is running.
    editor.dialog.answer(dir.filePath(u"std.asl"_s));
    editor.choose(u"mnu_F_N"_s);
    verifyPackState(editor, u"Grinwright std.asl"_s);

    editor.choose(u"mnu_F_C"_s);
    verifyNoPackState(editor);

    // The title survives Close: a new pack without a file shows the last one.
    editor.newCancelled();
    verifyPackState(editor, u"Grinwright std.asl"_s);
}

// A file that has a header but no entry counts as refused: one message appears and the window
// stays in the state without a pack.
void TestMainWindow::showPackOnEmptyListChangesNothing()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"header.asl"_s), "Name = \"Only a header\"\r\n"));
    Editor editor;
    editor.openFile(dir.filePath(u"header.asl"_s));
    // The whole list is compared, so a second message would fail the test too.
    QCOMPARE(editor.messages.texts(), QStringList { u"380"_s });
    verifyNoPackState(editor);
    // The file is not taken over: nothing of it reaches the pack or the boxes.
    QCOMPARE(editor.box(u"txt_Name"_s)->text(), QString());
    QCOMPARE(editor.window->pack().Name, QString());
    QVERIFY(editor.window->pack().PackFile.isEmpty());
}

void TestMainWindow::windowStartsAtItsLeastSize()
{
    Editor editor;
    editor.window->show();
    // The size is compared only once the window is on the screen, when the layout has been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    QCOMPARE(editor.window->size(), editor.window->minimumSize());
    QVERIFY(editor.window->windowFlags() & Qt::WindowCloseButtonHint);
    // The drawn client area, widened only as far as the captions need.
    QCOMPARE(editor.find(u"client"_s)->height(), 386);
    // A lower bound, not an exact width, because the room the captions need depends on the font in
    // use.
    QVERIFY(editor.find(u"client"_s)->width() >= 592);
}

// Walks the full circle with Tab. The 13 controls take 13 key presses, and the list ends with
// cmd_LoadPath again to prove that the circle closes and that no other control takes the focus in
// between.
void TestMainWindow::tabOrder()
{
    Editor editor;
    editor.newCancelled();
    showActive(editor);
    const QStringList expected = {
        u"cmd_LoadPath"_s,
        u"txt_ButSmile"_s,
        u"txt_SelSize"_s,
        u"txt_Ver"_s,
        u"txt_Date"_s,
        u"txt_Autor"_s,
        u"txt_Name"_s,
        u"txt_Smile3"_s,
        u"txt_Smile2"_s,
        u"txt_Smile1"_s,
        u"txt_Smile0"_s,
        u"chk_Hidden"_s,
        u"lst_Main"_s,
        u"cmd_LoadPath"_s,
    };
    editor.find(u"cmd_LoadPath"_s)->setFocus();
    QStringList visited { QApplication::focusWidget()->objectName() };
    for (int i = 1; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus now, so a wrong stop is recorded in
        // visited and the final comparison shows the whole path taken.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, expected);
}

// newCancelled() leaves a pack with one entry. Ctrl+A in an entry box makes it two, Ctrl+D in the
// name box brings it back to one, and Ctrl+A in the list makes it two again.
void TestMainWindow::smileyShortcutsWorkFromTextBoxes()
{
    Editor editor;
    editor.newCancelled();
    showActive(editor);
    QLineEdit *smiles = editor.entryBox(2);
    smiles->setFocus();
    QTest::keyClick(smiles, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().Count, 2);
    // The new entry has no code yet, so its row text ends right after the dash and the space.
    QCOMPARE(editor.rows().constLast(), u"Smile № 2 - "_s);

    editor.box(u"txt_Name"_s)->setFocus();
    QTest::keyClick(editor.box(u"txt_Name"_s), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().Count, 1);
    // The box kept its text: the keys went to the commands, not to the line edit.
    QCOMPARE(editor.box(u"txt_Name"_s)->text(), u"New Smile"_s);

    editor.list()->setFocus();
    QTest::keyClick(editor.list(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().Count, 2);
}

// The keys must be stopped by the disabled menu.
void TestMainWindow::smileyShortcutsDoNothingWithoutPack()
{
    Editor editor;
    showActive(editor);
    QTest::keyClick(editor.window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor.window.get(), Qt::Key_D, Qt::ControlModifier);
    // trigger() does not go through the menu, and the action itself is enabled, so this reaches
    // the command directly. The command has to do nothing by itself when there is no pack.
    editor.action(u"mnu_S_A"_s)->trigger();
    verifyNoPackState(editor);
    QVERIFY(editor.messages.shown.isEmpty());
}

void TestMainWindow::everyCaptionReachesItsControl_data()
{
    QTest::addColumn<bool>("withLangFile");
    QTest::newRow("built-in") << false;
    QTest::newRow("from Lang.ini") << true;
}

// Builds a language file from captionTable(), in which each value is its own section and key:
// section S with key K gives the line K=S/K under [S]. A caption read from the wrong key then
// shows exactly where it came from.
void TestMainWindow::everyCaptionReachesItsControl()
{
    QFETCH(bool, withLangFile);
    // Each value names its own row, so that a caption given to the wrong control shows.
    QTemporaryDir dir;
    QByteArray ini;
    QLatin1StringView section;
    for (const CaptionRow &row : captionTable()) {
        // A header is written whenever the section changes from one row to the next, so each key
        // stands under its own section.
        if (row.section != section) {
            section = row.section;
            ini += '[' + QByteArray(section.data(), section.size()) + "]\n";
        }
        ini += QString(row.key).toLatin1() + '=' + QString(row.section).toLatin1() + '/'
            + QString(row.key).toLatin1() + '\n';
    }
    const QString langFile = dir.filePath(u"Lang.ini"_s);
    // In the built-in row the file is never written. The editor gets a path where nothing exists
    // and has to keep its own captions.
    if (withLangFile)
        QVERIFY(writeFile(langFile, ini));

    Editor editor(langFile);
    for (const CaptionRow &row : captionTable()) {
        const QString expected
            = withLangFile ? QString(row.section) + u'/' + QString(row.key) : row.builtIn;
        // Looked up as a plain QObject because the table names menus, actions and labels;
        // captionOf() sorts them out.
        QCOMPARE(captionOf(editor.find<QObject>(QString(row.control))), expected);
    }
}

// The expected captions prove that the wanted language is really in use. Without them both rows
// could measure the same texts and still pass.
void TestMainWindow::captionsAreNotClipped_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("fileMenu");
    QTest::addColumn<QString>("pathLabel");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("built-in Russian") << QString() << u"Файл"_s << u"Путь -"_s << u"Скрытый"_s;
    QTest::newRow("English Lang.ini")
        << QStringLiteral(ENGLISH_LANG_INI) << u"File"_s << u"Path -"_s << u"Hidden"_s;
}

void TestMainWindow::captionsAreNotClipped()
{
    QFETCH(QString, langFile);
    QFETCH(QString, fileMenu);
    QFETCH(QString, pathLabel);
    QFETCH(QString, hidden);
    Editor editor(langFile);
    QCOMPARE(editor.window->fileMenuCaption(), fileMenu);
    QCOMPARE(editor.find<QLabel>(u"lbl_Smile0"_s)->text(), pathLabel);
    const int clientWidth = editor.find(u"client"_s)->width();
    for (int i = 0; i < 10; ++i) {
        const auto *label = editor.find<QLabel>(u"lbl_Smile"_s + QString::number(i));
        // The width the text takes in the label's own font. A label narrower than this would cut
        // its caption off.
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->width(),
            qPrintable(u"%1: %2 px in %3 px"_s.arg(label->text()).arg(needed).arg(label->width())));
        QVERIFY(label->fontMetrics().height() <= label->height());
        QVERIFY(label->alignment() & Qt::AlignRight);
    }
    // Fields keep their order and stay inside the window.
    for (const QString &name : { u"txt_Smile1"_s, u"txt_SelSize"_s, u"txt_Name"_s, u"txt_Ver"_s })
        QVERIFY(editor.box(name)->geometry().right() < clientWidth);
    // right() is the last pixel column inside the box, so touching is allowed and overlap is not:
    // a box at 10 that is 100 wide ends at 109, and the button may start at 110.
    QVERIFY(
        editor.find(u"cmd_LoadPath"_s)->geometry().left() > editor.entryBox(0)->geometry().right());

    // The hidden check box takes free room in the entry area: whole, and over no other control.
    const auto *check = editor.find<QCheckBox>(u"chk_Hidden"_s);
    QCOMPARE(check->text(), hidden);
    QVERIFY(check->sizeHint().width() <= check->width());
    QVERIFY(check->sizeHint().height() <= check->height());
    // geometry() is relative to the parent, so this and the comparisons below make sense only
    // while the check box and its neighbours are direct children of the frame.
    QVERIFY(editor.frame()->rect().contains(check->geometry()));
    QVERIFY(check->geometry().top() > editor.entryBox(3)->geometry().bottom());
    QVERIFY(check->geometry().bottom() < editor.box(u"txt_ButSmile"_s)->geometry().top());
    // Deeper widgets are left out because their geometry counts from another parent. Hidden
    // children are included, so a control that appears later may not cover the check box either.
    for (const QWidget *other :
        editor.frame()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != check)
            QVERIFY2(
                !other->geometry().intersects(check->geometry()), qPrintable(other->objectName()));
    }
}

void TestMainWindow::aboutOpensInBothStates_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("credits");
    QTest::newRow("built-in Russian") << QString() << u"В программе использованы смайлы Tarvo"_s;
    QTest::newRow("English Lang.ini")
        << QStringLiteral(ENGLISH_LANG_INI) << u"Thanks Tarvo for its Smiles"_s;
}

void TestMainWindow::aboutOpensInBothStates()
{
    QFETCH(QString, langFile);
    QFETCH(QString, credits);
    Editor editor(langFile);
    showActive(editor);
    // The order matters: the same editor starts without a pack, and the second turn opens one.
    for (const bool packOpen : { false, true }) {
        if (packOpen)
            editor.newCancelled();
        // Declared anew for each turn, so a text left from the first turn cannot satisfy the
        // second.
        QString shown;
        // The About window is modal: look at it and close it from inside its own loop.
        QTimer::singleShot(0, editor.window.get(), [&] {
            QWidget *about = QApplication::activeModalWidget();
            QVERIFY(about);
            shown = about->findChild<QLabel *>(u"lbl_Info1"_s)->text();
            // Ends the modal loop. Without this click choose() below would not return.
            about->findChild<QPushButton *>(u"cmd_OK"_s)->click();
        });
        // The timer is set before this call, because the call comes back only after the window has
        // closed. By then shown holds the text.
        editor.choose(u"mnu_Ab"_s);
        QCOMPARE(shown, credits);
        // A window left open would be the one the next turn finds.
        QVERIFY(!QApplication::activeModalWidget());
    }
}

// Supplies main() with an application object. The moc output is included below because a class
// with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
