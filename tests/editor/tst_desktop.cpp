// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a desktop editor: the usual keys, a window that grows.
#include "editorfixture.h"

#include "pickergrid.h"
#include "previewwindow.h"
#include "qtfiledialog.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

void showActive(const Editor &editor)
{
    editor.window->show();
    QApplication::setActiveWindow(editor.window.get());
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
}

double luminance(const QColor &color)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QByteArray HiddenPack = "Name = \"P\"\r\n"
                              "Smiley = \"\", 1, \"s1\", \"p1\"\r\n"
                              "Smiley* = \"\", 2, \"s2 :x\", \"p2\"\r\n";

// What a screen reader says a control is.
QString spoken(QObject *control, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(text) : u"<none>"_s;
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
    void hiddenRowsRead_data();
    void hiddenRowsRead();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void fileDialogTakesItsLook();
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

void TestDesktop::hiddenRowsRead_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("default palette") << false;
    QTest::newRow("dark palette") << true;
}

void TestDesktop::hiddenRowsRead()
{
    QFETCH(bool, dark);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), HiddenPack));
    Editor editor;
    editor.openFile(dir.filePath(u"p.asl"_s));
    EntryList *list = editor.list();
    if (dark) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        list->setPalette(palette);
    }
    const QModelIndex hidden = list->model()->index(1, 0);
    const QModelIndex shown = list->model()->index(0, 0);
    const QColor base = list->palette().color(QPalette::Base);
    const QColor muted = hidden.data(Qt::ForegroundRole).value<QColor>();
    QVERIFY(muted.isValid());
    QVERIFY2(contrast(muted, base) >= 4.5, qPrintable(QString::number(contrast(muted, base))));
    QVERIFY(muted != list->palette().color(QPalette::Text)); // still told apart by colour
    // The second mark is no colour, and the text stays the row's own.
    QVERIFY(hidden.data(Qt::FontRole).value<QFont>().italic());
    QVERIFY(!shown.data(Qt::FontRole).value<QFont>().italic());
    QCOMPARE(list->rowText(1), u"Smile № 2 - p2"_s);
    QCOMPARE(hidden.data(Qt::DisplayRole).toString(), u"Smile № 2 - p2"_s);
}

void TestDesktop::everyControlHasAName_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QStringList>("boxNames"); // txt_Smile0..3, then the header boxes
    QTest::addColumn<QString>("listName");
    QTest::newRow("built-in Russian")
        << QString()
        << QStringList { u"Путь"_s, u"Значение"_s, u"Смайлы"_s, u"Стандартный смайл"_s,
               u"Название"_s, u"Автор"_s, u"Дата создания"_s, u"Версия"_s,
               u"Размер выбора смайла"_s, u"Смайл для кнопки"_s }
        << u"Смайлы пакета"_s;
    QTest::newRow("English Lang.ini")
        << QStringLiteral(ENGLISH_LANG_INI)
        << QStringList { u"Path"_s, u"Value"_s, u"Smileys"_s, u"Standard smiley"_s, u"Name"_s,
               u"Author"_s, u"Creation date"_s, u"Version"_s, u"Smiley selection size"_s,
               u"Button smiley"_s }
        << u"The pack's smileys"_s;
}

void TestDesktop::everyControlHasAName()
{
    QFETCH(QString, langFile);
    QFETCH(QStringList, boxNames);
    QFETCH(QString, listName);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"p.asl"_s), HiddenPack));
    QVERIFY(writeFile(dir.filePath(u"unused.gif"_s), "GIF89a"));
    Editor editor(langFile);
    editor.openFile(dir.filePath(u"p.asl"_s));
    editor.messages.shown.clear();
    showActive(editor);

    const QStringList boxes
        = { u"txt_Smile0"_s, u"txt_Smile1"_s, u"txt_Smile2"_s, u"txt_Smile3"_s, u"txt_Name"_s,
              u"txt_Autor"_s, u"txt_Date"_s, u"txt_Ver"_s, u"txt_SelSize"_s, u"txt_ButSmile"_s };
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(spoken(editor.box(boxes.at(i))), boxNames.at(i));
    QCOMPARE(spoken(editor.list()), listName);
    QVERIFY(!spoken(editor.list(), QAccessible::Description).isEmpty());
    auto *picker = editor.find(u"cmd_LoadPath"_s);
    QVERIFY(spoken(picker) != u"=)"_s);
    QVERIFY(!spoken(picker, QAccessible::Description).isEmpty());

    editor.choose(u"mnu_S_F"_s);
    editor.window->showPreview();
    auto *preview = editor.window->findChild<PreviewWindow *>();
    editor.choose(u"mnu_S_N"_s);
    auto *unused = editor.window->findChild<QDialog *>(u"dlg_Unused"_s);
    QVERIFY(preview && unused);
    // Every control the keyboard reaches, in each window, says what it is.
    for (QWidget *window : { static_cast<QWidget *>(editor.window.get()),
             static_cast<QWidget *>(preview), static_cast<QWidget *>(unused) }) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window) || w->focusProxy()
                || qobject_cast<QScrollBar *>(w))
                continue;
            const QString name = spoken(w);
            QVERIFY2(!name.isEmpty() && name != u"=)"_s,
                qPrintable(w->objectName() + u' ' + w->metaObject()->className()));
        }
    }
    // The picker's cells are read by their codes; the hidden entry has none.
    auto *grid = preview->findChild<PickerGrid *>();
    QAccessibleInterface *cells = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(cells->childCount(), 1);
    QCOMPARE(cells->child(0)->text(QAccessible::Name), u"s1"_s);
    QCOMPARE(cells->child(0)->role(), QAccessible::ListItem);
    QVERIFY(cells->child(1) == nullptr);
}

void TestDesktop::fileDialogTakesItsLook()
{
    const QString filter = u"Темы смайлов (emoticons.xml theme Emoticons.plist icondef.xml "
                           "theme.js *.zip *.tar.gz *.jisp *.tgz)"_s;
    QtFileDialog dialogs;
    dialogs.setNextLook({ u"Экспорт темы"_s, u"Faces.zip"_s });
    QString title;
    QString suggested;
    int comboWidth = -1;
    int textWidth = 0;
    // The dialog is modal: it is looked at, then cancelled, from inside its own loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        const QStringList selected = dialog->selectedFiles();
        suggested = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
        if (auto *combo = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s)) {
            comboWidth = combo->width();
            textWidth = combo->fontMetrics().horizontalAdvance(combo->currentText());
        }
        dialog->reject();
    });
    QVERIFY(!dialogs.showSave(nullptr, { filter }, QDir::tempPath()));
    QCOMPARE(title, u"Экспорт темы"_s);
    QCOMPARE(suggested, u"Faces.zip"_s);
    // Its filter is shown whole.
    QVERIFY2(comboWidth >= textWidth, qPrintable(u"%1 < %2"_s.arg(comboWidth).arg(textWidth)));

    // Used once: the next dialog is the plain one.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = QApplication::activeModalWidget()) {
            title = dialog->windowTitle();
            dialog->close();
        }
    });
    QVERIFY(!dialogs.showOpen(nullptr, { filter }, QDir::tempPath()));
    QVERIFY(title != u"Экспорт темы"_s);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
