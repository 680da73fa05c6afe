// SPDX-License-Identifier: GPL-3.0-or-later
// The list, the fields, the picture preview and picker, Add and Delete.
#include "animation.h"
#include "editorfixture.h"

#include <QCheckBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString BadPath = u"Путь к картинки неправильный!!"_s;

QString fixture(const QString &name)
{
    return QStringLiteral(EDITOR_FIXTURES) + u'/' + name;
}

// A pack folder with a few real pictures and a pack naming the given paths.
struct PackFolder
{
    explicit PackFolder(const QStringList &paths)
    {
        QDir(dir.path()).mkdir(u"img"_s);
        QFile::copy(fixture(u"img/smile.gif"_s), dir.filePath(u"img/smile.GIF"_s));
        QFile::copy(fixture(u"img/sad.png"_s), dir.filePath(u"img/sad.png"_s));
        QFile::copy(fixture(u"img/Cool.PNG"_s), dir.filePath(u"img/Cool.PNG"_s));
        QFile::copy(fixture(u"img/blink.gif"_s), dir.filePath(u"img/blink.gif"_s));
        QFile::copy(fixture(u"img/wink.jpg"_s), dir.filePath(u"a.gif"_s));
        QVERIFY(writeFile(dir.filePath(u"text.gif"_s), "this is no picture"));
        QVERIFY(writeFile(dir.filePath(u"p.asl"_s), packOf(paths)));
    }
    QString file() const { return dir.filePath(u"p.asl"_s); }

    QTemporaryDir dir;
};

} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void selectingShowsTheEntry();
    void reselectingDoesNothing();
    void buttonSmileyOfTooFewQuotes();
    void currentRowStaysSelected_data();
    void currentRowStaysSelected();
    void typingStoresIntoTheCurrentEntryOnly();
    void typingInsideATextKeepsTheCursor_data();
    void typingInsideATextKeepsTheCursor();
    void pathBoxIsReadOnly();
    void pictureCheck_data();
    void pictureCheck();
    void otherAnimationsShowTheirFirstFrame_data();
    void otherAnimationsShowTheirFirstFrame();
    void addAppendsAndSelects();
    void deleteMovesTheSelection_data();
    void deleteMovesTheSelection();
    void deleteKeepsLabels();
    void deleteRefusesTheLastEntry();
    void pickerStoresPathBelowPackFolder_data();
    void pickerStoresPathBelowPackFolder();
    void hiddenCheckBoxMarksTheCurrentEntry();
    void hiddenEntriesSurviveASave();
    void endToEndThroughTheMenus();
};

namespace {

bool rowIsMuted(const Editor &editor, int row)
{
    const QVariant colour
        = editor.list()->model()->data(editor.list()->model()->index(row, 0), Qt::ForegroundRole);
    return colour.isValid()
        && colour.value<QColor>() != editor.list()->palette().color(QPalette::Text);
}

QList<bool> hiddenFlags(const SmilePack &pack)
{
    QList<bool> flags;
    for (const SmileItem &item : pack.Items)
        flags.append(item.Hidden);
    return flags;
}

} // namespace

void TestEditing::selectingShowsTheEntry()
{
    PackFolder folder({ u"img\\smile.gif"_s, u"img\\sad.png"_s, u"gone.gif"_s });
    Editor editor;
    editor.openFile(folder.file());
    QCOMPARE(editor.entryTexts(), (QStringList { u"img\\smile.gif"_s, u"1"_s, u"s1"_s, u"p1"_s }));
    QVERIFY(editor.preview()->hasPicture());

    QTest::keyClick(editor.list(), Qt::Key_Down);
    QCOMPARE(editor.window->pack().SelIndex, 1);
    QCOMPARE(editor.entryTexts(), (QStringList { u"img\\sad.png"_s, u"2"_s, u"s2"_s, u"p2"_s }));
    QVERIFY(editor.preview()->hasPicture());

    // A missing picture: the fields show, then the message, then an empty preview.
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QCOMPARE(editor.entryTexts().at(0), u"gone.gif"_s);
    QCOMPARE(editor.messages.texts(), QStringList { BadPath });
    QCOMPARE(editor.messages.shown.at(0).icon, MessageBox::Icon::Information);
    QVERIFY(!editor.preview()->hasPicture());
}

void TestEditing::reselectingDoesNothing()
{
    PackFolder folder({ u"gone.gif"_s, u"img\\sad.png"_s });
    Editor editor;
    editor.openFile(folder.file());
    QCOMPARE(editor.messages.texts(), QStringList { BadPath });
    const QRect rowRect = editor.list()->visualRect(editor.list()->model()->index(0, 0));
    QTest::mouseClick(editor.list()->viewport(), Qt::LeftButton, {}, rowRect.center());
    QCOMPARE(editor.messages.texts(), QStringList { BadPath });
    QCOMPARE(editor.window->pack().SelIndex, 0);
}

// A ButtonSmiley line of fewer than two quotes after a good one: the box shows the good line's
// value, a save without edits keeps the file, and an edit is written where the value came from.
void TestEditing::buttonSmileyOfTooFewQuotes()
{
    PackFolder folder({ u"img\\sad.png"_s });
    QByteArray bytes = packOf({ u"img\\sad.png"_s });
    bytes.replace("ButtonSmiley = \":P\"\r\n", "ButtonSmiley = \":P\"\r\nButtonSmiley = =)\r\n");
    QVERIFY(writeFile(folder.file(), bytes));
    Editor editor;
    editor.openFile(folder.file());
    QCOMPARE(editor.box(u"txt_ButSmile"_s)->text(), u":P"_s);
    QCOMPARE(editor.window->pack().ButtonSmiley, u":P"_s);
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(folder.file()), bytes);

    QTest::keyClicks(editor.box(u"txt_ButSmile"_s), u"-"_s);
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(folder.file()), QByteArray(bytes).replace("\":P\"", "\":P-\""));
}

void TestEditing::currentRowStaysSelected_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a click below the rows") << u"click below"_s;
    QTest::newRow("Ctrl and a click on the current row") << u"ctrl-click"_s;
    QTest::newRow("Ctrl+Space") << u"ctrl-space"_s;
}

// The row of the entry the boxes show is always the selected one, whatever the user clicks.
void TestEditing::currentRowStaysSelected()
{
    QFETCH(QString, input);
    PackFolder folder({ u"img\\sad.png"_s, u"img\\sad.png"_s, u"img\\sad.png"_s });
    Editor editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    editor.openFile(folder.file());
    EntryList *list = editor.list();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(editor.window->pack().SelIndex, 1);

    if (input == u"click below") {
        const QRect last = list->visualRect(list->model()->index(2, 0));
        const QPoint below(last.center().x(), last.bottom() + 2 * last.height());
        QVERIFY(list->viewport()->rect().contains(below));
        QVERIFY(!list->indexAt(below).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    } else if (input == u"ctrl-click") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    } else {
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    }

    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(
        list->selectionModel()->selectedIndexes(), QModelIndexList { list->model()->index(1, 0) });
    QCOMPARE(editor.window->pack().SelIndex, 1);
    QCOMPARE(editor.entryTexts().at(1), u"2"_s);
}

void TestEditing::typingStoresIntoTheCurrentEntryOnly()
{
    PackFolder folder({ QString(), QString() });
    Editor editor;
    editor.openFile(folder.file());
    QTest::keyClicks(editor.entryBox(3), u":-)"_s);
    QTest::keyClicks(editor.entryBox(1), u"5"_s);
    QTest::keyClicks(editor.box(u"txt_SelSize"_s), u"0"_s);
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Items.at(0).PasteSmile, u"p1:-)"_s);
    QCOMPARE(pack.Items.at(0).Value, u"15"_s);
    QCOMPARE(pack.Items.at(1), (SmileItem { QString(), u"2"_s, u"s2"_s, u"p2"_s }));
    QCOMPARE(pack.SelectionSize, u"9,90"_s);
    // Row labels are made once and never follow an edit.
    QCOMPARE(editor.rows().at(0), u"Smile № 1 - p1"_s);
}

void TestEditing::typingInsideATextKeepsTheCursor_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("header field") << u"txt_SelSize"_s << u"9,ab9"_s;
    QTest::newRow("entry field") << u"txt_Smile2"_s << u"sab1"_s;
}

void TestEditing::typingInsideATextKeepsTheCursor()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    PackFolder folder({ QString() });
    Editor editor;
    editor.openFile(folder.file());
    QLineEdit *edit = editor.box(box);
    edit->setFocus();
    edit->setCursorPosition(edit->text().size() - 1);
    QTest::keyClicks(edit, u"ab"_s);
    // The box shows the edit already: the pack's news of it must not set the text again.
    QCOMPARE(edit->text(), typed);
    QCOMPARE(edit->cursorPosition(), typed.size() - 1);
}

void TestEditing::pathBoxIsReadOnly()
{
    PackFolder folder({ u"img\\sad.png"_s });
    Editor editor;
    editor.openFile(folder.file());
    QTest::keyClicks(editor.entryBox(0), u"typed"_s);
    QCOMPARE(editor.entryBox(0)->text(), u"img\\sad.png"_s);
    QCOMPARE(editor.window->pack().Items.at(0).Path, u"img\\sad.png"_s);
}

void TestEditing::pictureCheck_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("viaPicker"); // a name the reader could not give: it trims
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("shown");
    QTest::newRow("missing file") << u"img\\gone.gif"_s << false << true << false;
    QTest::newRow("gif in other letter case") << u"img\\smile.gif"_s << false << false << true;
    QTest::newRow("folder and file in other case") << u"IMG\\cool.png"_s << false << false << true;
    QTest::newRow("png") << u"img\\sad.png"_s << false << false << true;
    QTest::newRow("animated gif") << u"img\\blink.gif"_s << false << false << true;
    QTest::newRow("trailing space") << u"a.gif "_s << true << false << false;
    QTest::newRow("not a picture") << u"text.gif"_s << false << false << false;
    QTest::newRow("slashes read too") << u"img/sad.png"_s << false << false << true;
    QTest::newRow("empty path names the folder") << QString() << false << false << false;
}

void TestEditing::pictureCheck()
{
    QFETCH(QString, path);
    QFETCH(bool, viaPicker);
    QFETCH(bool, message);
    QFETCH(bool, shown);
    PackFolder folder({ viaPicker ? QString() : path, QString() });
    Editor editor;
    editor.openFile(folder.file());
    if (viaPicker) {
        editor.dialog.answer(folder.dir.filePath(path));
        editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
        QTest::keyClick(editor.list(), Qt::Key_Down);
        QTest::keyClick(editor.list(), Qt::Key_Up);
    }
    QCOMPARE(editor.entryTexts().at(0), path);
    QCOMPARE(editor.messages.texts(), message ? QStringList { BadPath } : QStringList());
    QCOMPARE(editor.preview()->hasPicture(), shown);
}

void TestEditing::otherAnimationsShowTheirFirstFrame_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    // The box shows only the kinds a pack names; a WebP comes in under another's name.
    QTest::newRow("animated png") << u"png"_s << u"moving.png"_s;
    QTest::newRow("animated webp named .gif") << u"webp"_s << u"moving.gif"_s;
}

void TestEditing::otherAnimationsShowTheirFirstFrame()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    Animation animation;
    animation.canvas = QSize(8, 8);
    for (const QRgb colour : { qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 200) }) {
        QImage frame(animation.canvas, QImage::Format_ARGB32);
        frame.fill(colour);
        animation.frames.append({ frame, 50 });
    }
    const QByteArray name = type.toLatin1();
    QString error;
    const std::optional<QByteArray> bytes
        = writeAnimation(animation, QLatin1StringView(name), {}, error);
    QVERIFY2(bytes, qPrintable(error));
    PackFolder folder({ path });
    QVERIFY(writeFile(folder.dir.filePath(path), *bytes));
    Editor editor;
    editor.openFile(folder.file());
    QVERIFY(editor.preview()->hasPicture());
    QVERIFY(!editor.preview()->movie());
    const QImage shown = editor.preview()->pixmap().toImage();
    QCOMPARE(shown.pixel(shown.rect().center()), qRgb(255, 0, 0));
}

void TestEditing::addAppendsAndSelects()
{
    PackFolder folder({ u"img\\sad.png"_s, u"img\\sad.png"_s, u"img\\sad.png"_s });
    Editor editor;
    editor.openFile(folder.file());
    editor.choose(u"mnu_S_A"_s);
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Count, 4);
    QCOMPARE(pack.SelIndex, 3);
    QCOMPARE(editor.rows().constLast(), u"Smile № 4 - "_s);
    QCOMPARE(editor.list()->currentRow(), 3);
    QCOMPARE(editor.entryTexts(), (QStringList { QString(), u"0"_s, u"=)"_s, u"=)"_s }));
    QCOMPARE(pack.Items.at(3), (SmileItem { QString(), u"0"_s, u"=)"_s, u"=)"_s }));
    QVERIFY(!editor.preview()->hasPicture());
    QVERIFY(editor.messages.shown.isEmpty());
}

void TestEditing::deleteMovesTheSelection_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("shownSmiles");
    QTest::newRow("first") << 0 << 0 << u"s2"_s;
    QTest::newRow("middle") << 2 << 1 << u"s2"_s;
    QTest::newRow("last") << 3 << 2 << u"s3"_s;
}

void TestEditing::deleteMovesTheSelection()
{
    QFETCH(int, current);
    QFETCH(int, after);
    QFETCH(QString, shownSmiles);
    // Missing pictures: each showing of an entry says so, and Delete shows one entry once.
    PackFolder folder({ u"gone1.gif"_s, u"gone2.gif"_s, u"gone3.gif"_s, u"gone4.gif"_s });
    Editor editor;
    editor.openFile(folder.file());
    for (int i = 0; i < current; ++i)
        QTest::keyClick(editor.list(), Qt::Key_Down);
    QCOMPARE(editor.window->pack().SelIndex, current);
    editor.messages.shown.clear();
    editor.choose(u"mnu_S_D"_s);
    QCOMPARE(editor.messages.texts(), QStringList { BadPath });
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Count, 3);
    QCOMPARE(pack.Items.size(), 3);
    QCOMPARE(pack.SelIndex, after);
    QCOMPARE(editor.list()->currentRow(), after);
    QCOMPARE(editor.entryTexts().at(2), shownSmiles);
    QCOMPARE(editor.list()->rowCount(), 3);
}

void TestEditing::deleteKeepsLabels()
{
    QTemporaryDir dir;
    Editor editor;
    editor.newCancelled();
    editor.choose(u"mnu_S_A"_s);
    editor.choose(u"mnu_S_A"_s);
    QCOMPARE(
        editor.rows(), (QStringList { u"Smile № 1 - =)"_s, u"Smile № 2 - "_s, u"Smile № 3 - "_s }));
    QTest::keyClick(editor.list(), Qt::Key_Up);
    QCOMPARE(editor.window->pack().SelIndex, 1);
    editor.choose(u"mnu_S_D"_s);
    QCOMPARE(editor.rows(), (QStringList { u"Smile № 1 - =)"_s, u"Smile № 3 - "_s }));
    editor.choose(u"mnu_S_A"_s);
    QCOMPARE(editor.rows().constLast(), u"Smile № 3 - "_s);
}

void TestEditing::deleteRefusesTheLastEntry()
{
    Editor editor;
    editor.newCancelled();
    editor.choose(u"mnu_S_D"_s);
    QCOMPARE(editor.window->pack().Count, 1);
    QCOMPARE(editor.rows().size(), 1);
    QCOMPARE(editor.entryTexts(), (QStringList { QString(), u"0"_s, u"=)"_s, u"=)"_s }));
    QVERIFY(editor.messages.shown.isEmpty());
}

void TestEditing::pickerStoresPathBelowPackFolder_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the pack folder's parent
    QTest::addColumn<QString>("stored"); // "@" stands for that parent folder
    QTest::newRow("below the pack folder") << u"pack/img/a.gif"_s << u"img\\a.gif"_s;
    QTest::newRow("in the pack folder") << u"pack/a.gif"_s << u"a.gif"_s;
    QTest::newRow("elsewhere keeps its full name") << u"other/a.gif"_s << u"@/other/a.gif"_s;
    QTest::newRow("folder name met twice") << u"pack/pack/a.gif"_s << u"pack\\a.gif"_s;
}

void TestEditing::pickerStoresPathBelowPackFolder()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"pack/p.asl"_s), packOf({ u"x.gif"_s, u"y.gif"_s })));
    Editor editor;
    editor.openFile(dir.filePath(u"pack/p.asl"_s));
    QTest::keyClick(editor.list(), Qt::Key_Down);
    editor.messages.shown.clear();

    editor.dialog.answer(dir.filePath(chosen));
    editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
    QCOMPARE(editor.dialog.shown.constLast().filters,
        (QStringList {
            u"Файл картини (*.gif)"_s, u"Все картинки (*.gif *.png *.jpg *.jpeg *.bmp)"_s }));
    QCOMPARE(editor.dialog.shown.constLast().startFolder, dir.filePath(u"pack/"_s));
    const QString expected = QString(stored).replace(u"@"_s, dir.path());
    QCOMPARE(editor.entryBox(0)->text(), expected);
    QCOMPARE(editor.window->pack().Items.at(1).Path, expected);
    QCOMPARE(editor.window->pack().Items.at(0).Path, u"x.gif"_s);
    // Neither the preview nor the row label is touched until the entry is shown again.
    QVERIFY(editor.messages.shown.isEmpty());
    QCOMPARE(editor.rows().at(1), u"Smile № 2 - p2"_s);

    // Cancelling the picker changes nothing.
    editor.dialog.cancel();
    editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
    QCOMPARE(editor.entryBox(0)->text(), expected);
}

void TestEditing::hiddenCheckBoxMarksTheCurrentEntry()
{
    PackFolder folder({ QString(), QString(), QString() });
    Editor editor;
    editor.openFile(folder.file());
    auto *hidden = editor.find<QCheckBox>(u"chk_Hidden"_s);
    QCOMPARE(hidden->text(), u"Скрытый"_s);
    QVERIFY(!hidden->isChecked());

    QTest::keyClick(editor.list(), Qt::Key_Down);
    QTest::mouseClick(hidden, Qt::LeftButton);
    QCOMPARE(hiddenFlags(editor.window->pack()), (QList<bool> { false, true, false }));
    QVERIFY(rowIsMuted(editor, 1));
    QVERIFY(!rowIsMuted(editor, 0));
    QVERIFY(!rowIsMuted(editor, 2));
    QCOMPARE(editor.rows().at(1), u"Smile № 2 - p2"_s);

    // The box follows the current entry; showing an entry edits nothing.
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QVERIFY(!hidden->isChecked());
    QTest::keyClick(editor.list(), Qt::Key_Up);
    QVERIFY(hidden->isChecked());
    QCOMPARE(hiddenFlags(editor.window->pack()), (QList<bool> { false, true, false }));

    // Add gives a visible entry, also right after a hidden one was shown.
    editor.choose(u"mnu_S_A"_s);
    QVERIFY(!hidden->isChecked());
    QCOMPARE(hiddenFlags(editor.window->pack()), (QList<bool> { false, true, false, false }));
    QVERIFY(!rowIsMuted(editor, 3));

    QTest::keyClick(editor.list(), Qt::Key_Up);
    QTest::keyClick(editor.list(), Qt::Key_Up);
    QTest::mouseClick(hidden, Qt::LeftButton);
    QCOMPARE(hiddenFlags(editor.window->pack()), (QList<bool> { false, false, false, false }));
    QVERIFY(!rowIsMuted(editor, 1));
}

void TestEditing::hiddenEntriesSurviveASave()
{
    // LF line ends and a comment, as real packs have them; entry lines in the writer's form.
    const QByteArray before = "; made by hand\n"
                              "Name = \"Faces\"\n"
                              "Smiley = \"a.gif\", 0, \":)\", \":)\"\n"
                              "Smiley* = \"b.gif\", 0, \":(\", \":(\"\n";
    QTemporaryDir dir;
    const QString file = dir.filePath(u"faces.asl"_s);
    QVERIFY(writeFile(file, before));
    Editor editor;
    editor.openFile(file);
    auto *hidden = editor.find<QCheckBox>(u"chk_Hidden"_s);

    QCOMPARE(hiddenFlags(editor.window->pack()), (QList<bool> { false, true }));
    QVERIFY(rowIsMuted(editor, 1));
    QTest::mouseClick(hidden, Qt::LeftButton);
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QVERIFY(hidden->isChecked());
    QTest::mouseClick(hidden, Qt::LeftButton);
    editor.choose(u"mnu_F_S"_s);
    // Only the two toggled lines change, and only by their "*".
    QCOMPARE(readFile(file),
        QByteArray("; made by hand\n"
                   "Name = \"Faces\"\n"
                   "Smiley* = \"a.gif\", 0, \":)\", \":)\"\n"
                   "Smiley = \"b.gif\", 0, \":(\", \":(\"\n"));
}

void TestEditing::endToEndThroughTheMenus()
{
    PackFolder folder({});
    const QString file = folder.dir.filePath(u"made.asl"_s);
    Editor editor;
    editor.dialog.answer(file);
    editor.choose(u"mnu_F_N"_s);

    editor.box(u"txt_Name"_s)->clear();
    typeText(editor.box(u"txt_Name"_s), u"Мои смайлы"_s);
    QTest::keyClicks(editor.box(u"txt_Autor"_s), u" 2"_s);
    editor.dialog.answer(folder.dir.filePath(u"img/sad.png"_s));
    editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();

    editor.choose(u"mnu_S_A"_s);
    editor.dialog.answer(folder.dir.filePath(u"img/smile.GIF"_s));
    editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
    editor.entryBox(2)->clear();
    QTest::keyClicks(editor.entryBox(2), u":) :-)"_s);
    editor.entryBox(3)->clear();
    QTest::keyClicks(editor.entryBox(3), u":)"_s);

    editor.choose(u"mnu_F_S"_s);
    const SmilePack before = editor.window->pack();
    editor.choose(u"mnu_F_C"_s);
    editor.openFile(file);

    const SmilePack &after = editor.window->pack();
    QCOMPARE(after.Name, u"Мои смайлы"_s);
    QCOMPARE(after.Author, u"New Autor 2"_s);
    QCOMPARE(after.Date, u"05.03.07"_s);
    QCOMPARE(after.Version, before.Version);
    QCOMPARE(after.SelectionSize, before.SelectionSize);
    QCOMPARE(after.ButtonSmiley, before.ButtonSmiley);
    QCOMPARE(after.Items, before.Items);
    QCOMPARE(after.Items.at(0).Path, u"img\\sad.png"_s);
    QCOMPARE(after.Items.at(1), (SmileItem { u"img\\smile.GIF"_s, u"0"_s, u":) :-)"_s, u":)"_s }));
    QCOMPARE(editor.rows(), (QStringList { u"Smile № 1 - =)"_s, u"Smile № 2 - :)"_s }));
    QVERIFY(editor.preview()->hasPicture());
    QVERIFY(editor.messages.shown.isEmpty());
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
