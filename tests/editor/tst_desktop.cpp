// The window as a desktop editor: the usual keys, a window that grows.
#include "editorfixture.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

void showActive(const Editor &editor)
{
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
}

QRect placeOf(const Editor &editor, const QString &name)
{
    return editor.find(name)->geometry();
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void fileKeysShowInTheMenu_data();
    void fileKeysShowInTheMenu();
    void fileKeysWorkFromABox();
    void windowGrows();
};

void TestDesktop::fileKeysShowInTheMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("New") << u"mnu_F_N"_s << QKeySequence(u"Ctrl+N"_s);
    QTest::newRow("Open") << u"mnu_F_L"_s << QKeySequence(u"Ctrl+O"_s);
    QTest::newRow("Save") << u"mnu_F_S"_s << QKeySequence(u"Ctrl+S"_s);
    QTest::newRow("Save As") << u"mnu_F_SA"_s << QKeySequence(u"Ctrl+Shift+S"_s);
    QTest::newRow("Close") << u"mnu_F_C"_s << QKeySequence(u"Ctrl+W"_s);
    QTest::newRow("Quit") << u"mnu_F_Q"_s << QKeySequence(u"Ctrl+Q"_s);
    QTest::newRow("Add stays") << u"mnu_S_A"_s << QKeySequence(u"Ctrl+A"_s);
    QTest::newRow("Delete stays") << u"mnu_S_D"_s << QKeySequence(u"Ctrl+D"_s);
}

void TestDesktop::fileKeysShowInTheMenu()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    Editor editor;
    // A menu shows an action's key beside its caption.
    QCOMPARE(editor.action(action)->shortcut(), keys);
}

void TestDesktop::fileKeysWorkFromABox()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(u"first.asl"_s);
    const QString second = dir.filePath(u"second.asl"_s);
    Editor editor;
    showActive(editor);

    editor.dialog.answer(first);
    QTest::keyClick(editor.window.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().PackFile, first);

    QLineEdit *name = editor.box(u"txt_Name"_s);
    name->setFocus();
    typeText(name, u"!"_s);
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(readFile(first).startsWith("Name = \"New Smile!\"\r\n"));
    QCOMPARE(name->text(), u"New Smile!"_s);

    editor.dialog.answer(second);
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.window->pack().PackFile, second);
    QCOMPARE(readFile(second), readFile(first));

    QTest::keyClick(editor.entryBox(2), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(editor.frame()->isHidden());

    editor.dialog.answer(first);
    QTest::keyClick(editor.window.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(editor.window->pack().PackFile, first);
    QCOMPARE(name->text(), u"New Smile!"_s);

    QTest::keyClick(name, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!editor.window->isVisible());
    QCOMPARE(editor.messages.texts(), QStringList());
}

void TestDesktop::windowGrows()
{
    Editor editor;
    editor.newCancelled();
    showActive(editor);
    QWidget *client = editor.find(u"client"_s);
    const QSize least = editor.window->size();
    QCOMPARE(editor.window->minimumSize(), least);
    QCOMPARE(client->height(), 386);

    // At its least size the window is as drawn.
    QCOMPARE(placeOf(editor, u"lst_Main"_s), QRect(2, 2, 235, 381));
    QCOMPARE(placeOf(editor, u"img_Smile"_s).top(), 106);
    QCOMPARE(placeOf(editor, u"img_Smile"_s).size(), QSize(64, 64));
    const QList<int> tops = { 4, 28, 52, 76 };
    for (int k = 0; k < 4; ++k)
        QCOMPARE(editor.entryBox(k)->geometry().top(), tops.at(k));
    const QStringList header = { u"txt_ButSmile"_s, u"txt_SelSize"_s, u"txt_Name"_s, u"txt_Autor"_s,
        u"txt_Date"_s, u"txt_Ver"_s };
    const QList<int> headerTops = { 244, 266, 290, 314, 338, 362 };
    for (int i = 0; i < header.size(); ++i)
        QCOMPARE(placeOf(editor, header.at(i)).top(), headerTops.at(i));

    QStringList names = header;
    for (int k = 0; k < 4; ++k)
        names.append(u"txt_Smile%1"_s.arg(k));
    for (int i = 0; i < 10; ++i)
        names.append(u"lbl_Smile%1"_s.arg(i));
    names += { u"cmd_LoadPath"_s, u"img_Smile"_s, u"chk_Hidden"_s, u"lst_Main"_s };
    QHash<QString, QRect> before;
    for (const QString &n : names)
        before.insert(n, placeOf(editor, n));
    const int rowsBefore = editor.list()->viewport()->height();

    const QSize grow(200, 300);
    editor.window->resize(least + grow);
    QTRY_COMPARE(client->size(), QSize(least.width(), 386) + grow);

    // Height to the list, width to the list and the boxes.
    const QRect list = placeOf(editor, u"lst_Main"_s);
    QCOMPARE(list.topLeft(), before[u"lst_Main"_s].topLeft());
    QCOMPARE(list.height(), 381 + grow.height());
    QVERIFY(list.width() > 235);
    const int shift = list.width() - 235;
    QVERIFY(editor.list()->viewport()->height() >= rowsBefore + grow.height());
    for (int k = 1; k < 4; ++k) {
        const QString box = u"txt_Smile%1"_s.arg(k);
        QCOMPARE(placeOf(editor, box).top(), before[box].top());
        QCOMPARE(placeOf(editor, box).left(), before[box].left() + shift);
        QCOMPARE(placeOf(editor, box).right(), before[box].right() + grow.width());
    }
    // Labels, the picker, the preview and the check box keep their places beside their boxes.
    for (int i = 0; i < 10; ++i) {
        const QString label = u"lbl_Smile%1"_s.arg(i);
        const int down = i < 4 ? 0 : grow.height();
        QCOMPARE(placeOf(editor, label), before[label].translated(shift, down));
        QVERIFY(placeOf(editor, label).left() > list.right());
    }
    QCOMPARE(
        placeOf(editor, u"cmd_LoadPath"_s), before[u"cmd_LoadPath"_s].translated(grow.width(), 0));
    QCOMPARE(placeOf(editor, u"txt_Smile0"_s).right() - placeOf(editor, u"cmd_LoadPath"_s).left(),
        before[u"txt_Smile0"_s].right() - before[u"cmd_LoadPath"_s].left());
    QCOMPARE(placeOf(editor, u"img_Smile"_s), before[u"img_Smile"_s].translated(shift, 0));
    QCOMPARE(placeOf(editor, u"chk_Hidden"_s).topLeft(),
        before[u"chk_Hidden"_s].topLeft() + QPoint(shift, 0));
    // The header keeps to the bottom, right ends with the window's.
    for (const QString &box : header) {
        QCOMPARE(placeOf(editor, box).top(), before[box].top() + grow.height());
        QCOMPARE(placeOf(editor, box).left(), before[box].left() + shift);
    }
    QCOMPARE(placeOf(editor, u"txt_Ver"_s).right(), before[u"txt_Ver"_s].right() + grow.width());
    for (const QString &n : names)
        QVERIFY2(client->rect().contains(placeOf(editor, n)), qPrintable(n));

    // Smaller than drawn it does not go; back at its size, the drawn layout again.
    editor.window->resize(least - QSize(100, 100));
    QTRY_COMPARE(editor.window->size(), least);
    for (const QString &n : names)
        QCOMPARE(placeOf(editor, n), before[n]);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
