// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"

#include "animation.h"
#include "conflictlist.h"
#include "messageview.h"
#include "pickergrid.h"
#include "picturecache.h"
#include "picturefixtures.h"
#include "previewplacement.h"
#include "previewwindow.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// A pack source holding the given lines, as the reader lays them out.
std::shared_ptr<const PackSource> sourceOf(const QStringList &lines)
{
    auto source = std::make_shared<PackSource>();
    for (const QString &line : lines) {
        SourceLine l;
        l.textBegin = source->text.size();
        source->text += line;
        l.textEnd = source->text.size();
        source->text += u"\r\n"_s;
        source->lines.append(l);
    }
    return source;
}

// Entries as "path|codes|paste", a leading "*" hiding the entry.
SmilePack packOf(const QString &packDir, const QStringList &entries)
{
    SmilePack pack;
    pack.PackDir = packDir;
    pack.PackTitle = u"test.asl"_s;
    pack.SelectionSize = u"25,25"_s;
    for (QString entry : entries) {
        SmileItem item;
        item.Hidden = entry.startsWith(u'*');
        if (item.Hidden)
            entry.remove(0, 1);
        const QStringList fields = entry.split(u'|');
        item.Path = fields.value(0);
        item.Smiles = fields.value(1);
        item.PasteSmile = fields.value(2);
        pack.Items.append(item);
    }
    pack.Count = qint16(pack.Items.size());
    pack.SelIndex = 0;
    return pack;
}

QString picturesDir()
{
    return QStringLiteral(PICTURES "/");
}

// A code part as "[code@N]", N counted from 1; text as it is.
QString spelled(const QList<MessagePart> &parts)
{
    QString out;
    for (const MessagePart &part : parts)
        out += part.isCode() ? u"[%1@%2]"_s.arg(part.text).arg(part.entry + 1) : part.text;
    return out;
}

QStringList rowsOf(const ConflictList *list)
{
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows.append(list->text(r));
    return rows;
}

// The preview alone, over a pack the test owns.
struct Preview
{
    explicit Preview(SmilePack built)
        : pack(std::move(built))
        , window(std::make_unique<PreviewWindow>(&pack, nullptr))
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the preview did not show");
    }

    template<typename T = QWidget> T *find(const QString &name) const
    {
        T *child = window->findChild<T *>(name);
        if (!child)
            qFatal("no control named %s", qPrintable(name));
        return child;
    }
    PickerGrid *grid() const { return find<PickerGrid>(u"pic_Picker"_s); }
    MessageView *message() const { return find<MessageView>(u"pic_Message"_s); }
    PictureCache *pictures() const { return find<PictureCache>(QString()); }

    SmilePack pack;
    std::unique_ptr<PreviewWindow> window;
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void picker_data();
    void picker();
    void onlyTheCellsInViewReadPictures();
    void cellsShowCodesAndPictures();
    void gifsPlay();
    void animatedPngAndWebpPlay_data();
    void animatedPngAndWebpPlay();
    void animationsPlayOnlyOnScreen_data();
    void animationsPlayOnlyOnScreen();
    void message_data();
    void message();
    void conflictsAndButton();
    void largePackIndexedBesideTheWindow();
    void nothingPastTheLastCell();
    void pickerScrollsToTheCurrentEntry();
    void widePictureFitsItsCell();
    void messageKeepsSpacesOnOneBaseLine();
    void messageScalesLargePicturesDown_data();
    void messageScalesLargePicturesDown();
    void conflictListEnds();

    void opensWithF5OnlyWithAPack();
    void opensBesideTheWindowAndClosesOnEscape();
    void placement_data();
    void placement();
    void clickingSelectsTheEntry();
    void editsInTheMainWindowShowAtOnce();
    void anotherPackOfTheSameSize();
};

void TestPreview::picker_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selectionSize");
    QTest::addColumn<QStringList>("sourceLines"); // empty: a new pack, without source
    QTest::addColumn<QList<int>>("cells"); // entry of each cell
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("scrolls");

    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(u"e%1.gif|:e%1:|:e%1:"_s.arg(i));
    QList<int> all(20);
    std::iota(all.begin(), all.end(), 0);

    QTest::newRow("hidden entries have no cell")
        << QStringList { u"a.gif|a|a"_s, u"*b.gif|b|b"_s, u"c.gif|c|c"_s, u"*d.gif|d|d"_s }
        << u"25,25"_s << QStringList() << QList<int> { 0, 2 } << QSize(25, 25) << 8 << 1 << false;
    QTest::newRow("no WindowSize: default columns, rows as needed")
        << twenty << u"30,20"_s << QStringList { u"Name = \"x\""_s } << all << QSize(30, 20) << 8
        << 3 << false;
    QTest::newRow("WindowSize: columns and rows, scrolling past them")
        << twenty << u"\"40, 40\""_s << QStringList { u"WindowSize = 7, 2"_s } << all
        << QSize(40, 40) << 7 << 2 << true;
    QTest::newRow("a bad SelectionSize and WindowSize: the defaults")
        << twenty << u"big"_s << QStringList { u"WindowSize = 0, 2"_s } << all << QSize(25, 25) << 8
        << 3 << false;
    QTest::newRow("16 entries in 8 columns: two rows, no more")
        << twenty.mid(0, 16) << u"25,25"_s << QStringList() << all.mid(0, 16) << QSize(25, 25) << 8
        << 2 << false;
}

void TestPreview::picker()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, selectionSize);
    QFETCH(QStringList, sourceLines);
    QFETCH(QList<int>, cells);
    QFETCH(QSize, cell);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, scrolls);

    SmilePack pack = packOf(picturesDir(), entries);
    pack.SelectionSize = selectionSize;
    if (!sourceLines.isEmpty())
        pack.source = sourceOf(sourceLines);
    Preview preview(std::move(pack));
    PickerGrid *grid = preview.grid();

    QCOMPARE(grid->entries(), cells);
    QCOMPARE(grid->cellSize(), cell);
    QCOMPARE(grid->columns(), columns);
    QCOMPARE(grid->visibleRows(), rows);
    QCOMPARE(grid->viewport()->size(), QSize(columns * cell.width(), rows * cell.height()));
    QCOMPARE(grid->verticalScrollBar()->isVisible(), scrolls);
    // The last cell sits where its row and column put it once scrolled into view.
    const int last = int(cells.size()) - 1;
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QCOMPARE(grid->cellAt(grid->cellRect(last).center()), last);
    QCOMPARE(grid->cellRect(last).topLeft().x(), (last % columns) * cell.width());
}

void TestPreview::onlyTheCellsInViewReadPictures()
{
    QStringList entries;
    for (int i = 0; i < 2000; ++i)
        entries.append(u"p%1.gif|:%1:|:%1:"_s.arg(i));
    SmilePack pack = packOf(picturesDir(), entries);
    pack.source = sourceOf({ u"WindowSize = 10, 4"_s });
    Preview preview(std::move(pack));
    settle();
    // Each path is looked up once, found or not; the button's is one more.
    QVERIFY(preview.pictures()->size() >= 40);
    QVERIFY2(
        preview.pictures()->size() <= 41, qPrintable(QString::number(preview.pictures()->size())));

    PickerGrid *grid = preview.grid();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    QVERIFY(preview.pictures()->size() <= 81);
    QCOMPARE(grid->cellAt(grid->cellRect(1999).center()), 1999);
}

void TestPreview::cellsShowCodesAndPictures()
{
    Preview preview(packOf(
        picturesDir(), { u"smile.gif|:) =)|:)"_s, u"missing.gif|:-(|:-("_s, u"sad.png||"_s }));
    PickerGrid *grid = preview.grid();
    settle();

    // A found picture fills its cell's middle; a missing one leaves the cell to its code.
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect found = grid->cellRect(0);
    const QRect missing = grid->cellRect(1);
    QVERIFY(shot.pixelColor(found.center()) != shot.pixelColor(missing.center() + QPoint(0, 9)));

    const QStringList expected { u":) =)"_s, u":-("_s, u"(нет кодов)"_s };
    for (int cell = 0; cell < 3; ++cell) {
        QHelpEvent help(QEvent::ToolTip, grid->cellRect(cell).center(),
            grid->viewport()->mapToGlobal(grid->cellRect(cell).center()));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), expected[cell]);
    }
}

void TestPreview::gifsPlay()
{
    Preview preview(packOf(picturesDir(), { u"blink.gif|;)|;)"_s, u"smile.gif|:)|:)"_s }));
    QSignalSpy frames(preview.pictures(), &PictureCache::frameChanged);
    settle();
    QVERIFY(preview.pictures()->isAnimated(u"blink.gif"_s));
    QVERIFY(!preview.pictures()->isAnimated(u"smile.gif"_s)); // one frame only
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, 10000);
    for (const QList<QVariant> &frame : std::as_const(frames))
        QCOMPARE(frame.at(0).toString(), u"blink.gif"_s);
}

void TestPreview::animatedPngAndWebpPlay_data()
{
    QTest::addColumn<QString>("type");

    // An animated PNG is one Qt reads as its still image; animated WebP goes through Qt's plugin.
    QTest::newRow("animated png") << u"png"_s;
    QTest::newRow("animated webp") << u"webp"_s;
}

void TestPreview::animatedPngAndWebpPlay()
{
    QFETCH(QString, type);

    QTemporaryDir dir;
    QString error;
    const QByteArray name = type.toLatin1();
    const std::optional<QByteArray> bytes = writeAnimation(
        movingSquare(QSize(16, 16), { 60, 60, 60, 60 }, 0), QLatin1StringView(name), {}, error);
    QVERIFY2(bytes, qPrintable(error));
    const QString file = u"moving."_s + type;
    QVERIFY(writeFile(dir.filePath(file), *bytes));

    Preview preview(packOf(dir.path() + u'/', { file + u"|:m:|:m:"_s }));
    QSignalSpy frames(preview.pictures(), &PictureCache::frameChanged);
    settle();
    QVERIFY(preview.pictures()->isAnimated(file));
    PickerGrid *grid = preview.grid();
    const QImage first = grid->viewport()->grab(grid->cellRect(0)).toImage();
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, 10000);
    QCOMPARE(frames.first().at(0).toString(), file);
    // The cell drawn anew shows another frame.
    QTRY_VERIFY_WITH_TIMEOUT(grid->viewport()->grab(grid->cellRect(0)).toImage() != first, 5000);
}

void TestPreview::animationsPlayOnlyOnScreen_data()
{
    QTest::addColumn<QString>("type");

    QTest::newRow("animated png, played from its frames") << u"png"_s;
    QTest::newRow("animated gif, played by Qt") << u"gif"_s;
}

void TestPreview::animationsPlayOnlyOnScreen()
{
    QFETCH(QString, type);

    QTemporaryDir dir;
    QString error;
    const QByteArray name = type.toLatin1();
    const std::optional<QByteArray> bytes = writeAnimation(
        movingSquare(QSize(16, 16), { 40, 40, 40, 40 }, 0), QLatin1StringView(name), {}, error);
    QVERIFY2(bytes, qPrintable(error));
    const QString file = u"moving."_s + type;
    QVERIFY(writeFile(dir.filePath(file), *bytes));
    // The animation in the first row, then rows enough to scroll it out of the picker.
    QStringList entries { file + u"|:m:|:m:"_s };
    for (int i = 0; i < 40; ++i)
        entries.append(u"none%1.gif|:%1:|:%1:"_s.arg(i));
    SmilePack pack = packOf(dir.path() + u'/', entries);
    pack.source = sourceOf({ u"WindowSize = 4, 2"_s });
    Preview preview(std::move(pack));
    QSignalSpy frames(preview.pictures(), &PictureCache::frameChanged);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, 10000);

    // Scrolled out of the picker, and in no message, it stands still.
    QScrollBar *scroll = preview.grid()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    settle();
    frames.clear();
    QTest::qWait(400);
    QCOMPARE(frames.count(), 0);

    scroll->setValue(0);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 2, 10000);
}

void TestPreview::message_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("expected");

    QTest::newRow("codes become pictures")
        << u"hi :) and ;);) :улыбка:"_s << false << u"hi [:)@1] and [;)@2][;)@2] [:улыбка:@3]"_s;
    QTest::newRow("the longest code, of a hidden entry") << u":))"_s << false << u"[:))@4]"_s;
    QTest::newRow("strict: codes that touch stay text")
        << u":) ;);) x:)"_s << true << u"[:)@1] ;);) x:)"_s;
}

void TestPreview::message()
{
    QFETCH(QString, typed);
    QFETCH(bool, strict);
    QFETCH(QString, expected);

    Preview preview(packOf(picturesDir(),
        { u"smile.gif|:)|:)"_s, u"blink.gif|;)|;)"_s, u"missing.gif|:улыбка:|:улыбка:"_s,
            u"*grin.bmp|:))|:))"_s }));
    auto *box = preview.find<QLineEdit>(u"txt_Message"_s);
    box->setFocus();
    typeText(box, typed);
    if (strict)
        QTest::mouseClick(preview.find<QCheckBox>(u"chk_Strict"_s), Qt::LeftButton);
    QCOMPARE(spelled(preview.message()->parts()), expected);

    // Pictures stand as large as they are; a code without its picture stays text.
    const QList<MessagePart> &parts = preview.message()->parts();
    for (int i = 0; i < parts.size(); ++i) {
        const QList<QRect> rects = preview.message()->partRects(i);
        QVERIFY(!rects.isEmpty());
        if (parts[i].isCode() && parts[i].entry != 2)
            QCOMPARE(rects, QList<QRect> { QRect(rects[0].topLeft(), QSize(32, 32)) });
        else
            QVERIFY(rects[0].height() < 32);
    }
}

void TestPreview::conflictsAndButton()
{
    SmilePack pack = packOf(
        picturesDir(), { u"smile.gif|:) =)|:)"_s, u"blink.gif|;) :)|;-)"_s, u"*sad.png||"_s });
    pack.ButtonSmiley = u"=)"_s;
    Preview preview(std::move(pack));

    QCOMPARE(rowsOf(preview.find<ConflictList>(u"lst_Conflicts"_s)),
        (QStringList { u"Smile № 2: код «:)» уже есть у Smile № 1, в чате будет его картинка"_s,
            u"Smile № 2: вставляемый код «;-)» не входит в его коды"_s,
            u"Smile № 3: нет ни одного кода"_s }));
    // The keys walk the list; Enter picks the line's entry.
    auto *list = preview.find<ConflictList>(u"lst_Conflicts"_s);
    QSignalSpy chosen(preview.window.get(), &PreviewWindow::entryChosen);
    list->setFocus();
    for (Qt::Key key : { Qt::Key_End, Qt::Key_Return, Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter })
        QTest::keyClick(list, key);
    QCOMPARE(chosen, (QList<QList<QVariant>> { { 2 }, { 1 } }));
    QCOMPARE(list->currentRow(), 0);

    auto *button = preview.find<QLabel>(u"img_Button"_s);
    QCOMPARE(button->pixmap().size(), QSize(32, 32));

    preview.pack.ButtonSmiley = u":-|"_s;
    preview.window->headerChanged();
    QVERIFY(button->pixmap().isNull());
    QCOMPARE(button->text(), u"«:-|»: нет смайла с таким кодом"_s);
}

void TestPreview::largePackIndexedBesideTheWindow()
{
    QStringList entries;
    for (int i = 0; i < PreviewWindow::IndexAtOnce + 10; ++i)
        entries.append(u"missing.gif|:%1:|:%1:"_s.arg(i));
    SmilePack pack = packOf(picturesDir(), entries);
    pack.ButtonSmiley = u":2:"_s;
    PreviewWindow window(&pack, nullptr);
    window.show();
    auto *conflicts = window.findChild<ConflictList *>(u"lst_Conflicts"_s);
    auto *message = window.findChild<MessageView *>();

    // Only the event loop brings the worker's codes: what happens before it, happens while
    // they are read. An entry more starts the reading over, and the first is not heard.
    QVERIFY(!window.codesReady());
    QCOMPARE(conflicts->rowCount(), 0);
    pack.Items.append(pack.Items[1]);
    pack.Items.last().Smiles = u":4: :1:"_s;
    pack.Count = qint16(pack.Items.size());
    window.entryChanged(int(pack.Items.size()) - 1);
    // Edits while the second reading runs are not lost; the message shows as text until then.
    pack.Items[3].Smiles = u":1: :3:"_s;
    pack.Items[3].PasteSmile = u":x:"_s;
    window.entryChanged(3);
    window.findChild<QLineEdit *>(u"txt_Message"_s)->setText(u"a :3: b :4:"_s);
    QCOMPARE(spelled(message->parts()), u"a :3: b :4:"_s);
    QVERIFY(!window.codesReady());

    QTRY_VERIFY_WITH_TIMEOUT(window.codesReady(), 20000);
    const QString last = QString::number(pack.Items.size());
    QCOMPARE(rowsOf(conflicts),
        (QStringList { u"Smile № 4: код «:1:» уже есть у Smile № 2, в чате будет его картинка"_s,
            u"Smile № 4: вставляемый код «:x:» не входит в его коды"_s,
            u"Smile № %1: код «:4:» уже есть у Smile № 5, в чате будет его картинка"_s.arg(last),
            u"Smile № %1: код «:1:» уже есть у Smile № 2, в чате будет его картинка"_s.arg(
                last) }));
    QCOMPARE(spelled(message->parts()), u"a [:3:@4] b [:4:@5]"_s);
    QCOMPARE(
        window.findChild<QLabel *>(u"img_Button"_s)->text(), u"«:2:»: у Smile № 3 нет картинки"_s);

    // From then on an edit is told at once.
    pack.Items[3].Smiles = u":3:"_s;
    pack.Items[3].PasteSmile = u":3:"_s;
    window.entryChanged(3);
    QCOMPARE(conflicts->rowCount(), 2);
}

// --- Through the main window -----------------------------------------------------------------

namespace {

// A pack file in a folder with the test pictures beside it.
struct PackFolder
{
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        for (const QString &picture : QDir(picturesDir()).entryList(QDir::Files))
            QFile::copy(picturesDir() + picture, dir.filePath(picture));
        const QString fileName = dir.filePath(name);
        if (!writeFile(fileName, bytes))
            qFatal("cannot write %s", qPrintable(fileName));
        return fileName;
    }
};

QByteArray entries(const QStringList &lines)
{
    QByteArray text = "SelectionSize = 30,30\r\nButtonSmiley = \":)\"\r\n";
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

const QByteArray ThreeEntries = entries(
    { uR"j(Smiley = "smile.gif", 0, ":)", ":)")j"_s, uR"j(Smiley = "blink.gif", 0, ";)", ";)")j"_s,
        uR"j(Smiley = "sad.png", 0, ":( :)", ":(")j"_s });

PreviewWindow *openPreview(Editor &editor)
{
    editor.window->show();
    if (!QTest::qWaitForWindowActive(editor.window.get()))
        return nullptr;
    QTest::keyClick(editor.window.get(), Qt::Key_F5);
    auto *preview = editor.window->findChild<PreviewWindow *>();
    return preview && preview->isVisible() ? preview : nullptr;
}

} // namespace

void TestPreview::opensWithF5OnlyWithAPack()
{
    Editor editor;
    QVERIFY(!openPreview(editor));
    QCOMPARE(editor.action(u"mnu_S_V"_s)->text(), u"Просмотр"_s);

    PackFolder folder;
    editor.openFile(folder.write(u"p.asl"_s, ThreeEntries));
    PreviewWindow *preview = openPreview(editor);
    QVERIFY(preview);
    QVERIFY(!preview->isModal());
    QCOMPARE(preview->findChild<PickerGrid *>()->entries(), (QList<int> { 0, 1, 2 }));

    // Close takes the pack, and the preview with it.
    editor.choose(u"mnu_F_C"_s);
    QVERIFY(!preview->isVisible());
}

void TestPreview::opensBesideTheWindowAndClosesOnEscape()
{
    Editor editor;
    PackFolder folder;
    QByteArray pack = ThreeEntries;
    pack.replace("ButtonSmiley", "; no ButtonSmiley");
    editor.openFile(folder.write(u"p.asl"_s, pack));
    QVERIFY(editor.window->pack().ButtonSmiley.isEmpty());
    PreviewWindow *preview = openPreview(editor);
    QVERIFY(preview);

    // The offscreen screen has no room beside the window: the preview stands over its boxes,
    // on the screen, and leaves the list in sight.
    const QRect list(editor.list()->mapToGlobal(QPoint(0, 0)), editor.list()->size());
    QVERIFY(editor.window->screen()->availableGeometry().contains(preview->frameGeometry()));
    QVERIFY2(!preview->frameGeometry().intersects(list),
        qPrintable(u"%1,%2 %3x%4"_s.arg(preview->frameGeometry().x())
                       .arg(preview->frameGeometry().y())
                       .arg(preview->frameGeometry().width())
                       .arg(preview->frameGeometry().height())));
    auto *message = preview->findChild<QLineEdit *>(u"txt_Message"_s);
    QTRY_VERIFY(message->hasFocus());
    QCOMPARE(preview->findChild<QLabel *>(u"img_Button"_s)->text(), u"Смайл для кнопки не задан"_s);

    QTest::keyClick(message, Qt::Key_Escape);
    QVERIFY(!preview->isVisible());
    QVERIFY(editor.window->isVisible());
}

void TestPreview::placement_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("room on the right") << QRect(100, 50, 600, 400) << QRect(708, 50, 480, 600);
    QTest::newRow("room on the left only") << QRect(1000, 50, 600, 400) << QRect(512, 50, 480, 600);
    QTest::newRow("room below only") << QRect(300, 10, 1000, 300) << QRect(300, 318, 480, 600);
    QTest::newRow("some room on the left: narrowed into it")
        << QRect(300, 0, 1300, 900) << QRect(0, 0, 292, 600);
    QTest::newRow("some room on the right, less on the left")
        << QRect(30, 0, 1300, 900) << QRect(1338, 0, 262, 600);
    // The boxes begin 240 pixels into the window.
    QTest::newRow("no room: over the boxes, at the screen's right edge")
        << QRect(200, 0, 1300, 900) << QRect(1120, 0, 480, 600);
    QTest::newRow("the window fills the screen")
        << QRect(0, 0, 1600, 1000) << QRect(1120, 0, 480, 600);
}

void TestPreview::placement()
{
    QFETCH(QRect, main);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 1600, 1000);
    const QRect place = previewPlace(main, main.left() + 240, QSize(480, 600), screen);
    QCOMPARE(place, expected);
    QVERIFY(screen.contains(place));
    // The list stays in sight wherever the boxes leave room for the preview.
    const QRect list(main.topLeft(), QSize(240, main.height()));
    if (screen.right() + 1 - (main.left() + 240) >= 240)
        QVERIFY(!place.intersects(list));
}

void TestPreview::clickingSelectsTheEntry()
{
    Editor editor;
    PackFolder folder;
    editor.openFile(folder.write(u"p.asl"_s, ThreeEntries));
    PreviewWindow *preview = openPreview(editor);
    QVERIFY(preview);

    auto *grid = preview->findChild<PickerGrid *>();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1).center());
    QCOMPARE(editor.list()->currentRow(), 1);
    QCOMPARE(editor.entryBox(2)->text(), u";)"_s);

    // The one conflict: entry 3's ":)" is entry 1's.
    auto *conflicts = preview->findChild<ConflictList *>(u"lst_Conflicts"_s);
    QCOMPARE(conflicts->rowCount(), 1);
    QTest::mouseClick(conflicts->viewport(), Qt::LeftButton, {}, conflicts->rowRect(0).center());
    QCOMPARE(editor.list()->currentRow(), 2);
    QCOMPARE(editor.entryBox(2)->text(), u":( :)"_s);

    // A picture in the try-out message too.
    auto *box = preview->findChild<QLineEdit *>(u"txt_Message"_s);
    typeText(box, u"a ;)"_s);
    auto *message = preview->findChild<MessageView *>();
    QTest::mouseClick(message, Qt::LeftButton, {}, message->partRects(1).at(0).center());
    QCOMPARE(editor.list()->currentRow(), 1);
}

void TestPreview::editsInTheMainWindowShowAtOnce()
{
    Editor editor;
    PackFolder folder;
    editor.openFile(folder.write(u"p.asl"_s, ThreeEntries));
    PreviewWindow *preview = openPreview(editor);
    QVERIFY(preview);
    auto *grid = preview->findChild<PickerGrid *>();
    auto *conflicts = preview->findChild<ConflictList *>(u"lst_Conflicts"_s);
    auto *message = preview->findChild<MessageView *>();
    typeText(preview->findChild<QLineEdit *>(u"txt_Message"_s), u":P;)=)"_s);
    QCOMPARE(spelled(message->parts()), u":P[;)@2]=)"_s);

    // Codes: the conflict goes, the message follows.
    editor.list()->setCurrentIndex(editor.list()->model()->index(2, 0));
    QLineEdit *codes = editor.entryBox(2);
    codes->selectAll();
    typeText(codes, u":P"_s);
    QCOMPARE(rowsOf(conflicts),
        QStringList { u"Smile № 3: вставляемый код «:(» не входит в его коды"_s });
    QCOMPARE(spelled(message->parts()), u"[:P@3][;)@2]=)"_s);

    // A header field: the cells' size.
    QLineEdit *size = editor.box(u"txt_SelSize"_s);
    size->selectAll();
    typeText(size, u"40,36"_s);
    QCOMPARE(grid->cellSize(), QSize(40, 36));

    // Add and Delete: a cell more, a cell less.
    editor.choose(u"mnu_S_A"_s);
    QCOMPARE(grid->entries(), (QList<int> { 0, 1, 2, 3 }));
    QCOMPARE(spelled(message->parts()), u"[:P@3][;)@2][=)@4]"_s);
    editor.choose(u"mnu_S_D"_s);
    QCOMPARE(grid->entries(), (QList<int> { 0, 1, 2 }));
    QCOMPARE(spelled(message->parts()), u"[:P@3][;)@2]=)"_s);
}

void TestPreview::anotherPackOfTheSameSize()
{
    Editor editor;
    PackFolder folder;
    editor.openFile(folder.write(u"a.asl"_s, ThreeEntries));
    PreviewWindow *preview = openPreview(editor);
    QVERIFY(preview);
    auto *conflicts = preview->findChild<ConflictList *>(u"lst_Conflicts"_s);
    QCOMPARE(conflicts->rowCount(), 1);

    // Entry 1 as before, so that showing it tells the preview nothing new.
    editor.openFile(folder.write(u"b.asl"_s,
        entries({ uR"j(Smiley = "smile.gif", 0, ":)", ":)")j"_s,
            uR"j(Smiley = "blink.gif", 0, ";)", ";)")j"_s,
            uR"j(Smiley = "sad.png", 0, ":(", ":(")j"_s })));
    QCOMPARE(rowsOf(conflicts), QStringList());
    QCOMPARE(preview->windowTitle(), u"Просмотр - b.asl"_s);
}

void TestPreview::nothingPastTheLastCell()
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(u"e%1.gif|:e%1:|:e%1:"_s.arg(i));
    Preview preview(packOf(picturesDir(), ten));
    PickerGrid *grid = preview.grid();
    QSignalSpy clicked(grid, &PickerGrid::entryClicked);
    // Row 2 holds cells 8 and 9; the place of cell 10 and the rest of the row is empty.
    for (int place : { 10, 15 }) {
        const QPoint point = grid->cellRect(place).center();
        QCOMPARE(grid->cellAt(point), -1);
        QTest::mouseMove(grid->viewport(), point);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, point);
        QHelpEvent help(QEvent::ToolTip, point, grid->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(grid->viewport(), &help);
    }
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(grid->cellAt(grid->cellRect(9).center()), 9);
}

void TestPreview::pickerScrollsToTheCurrentEntry()
{
    QStringList entries;
    for (int i = 0; i < 40; ++i)
        entries.append(u"e%1.gif|:e%1:|:e%1:"_s.arg(i));
    SmilePack pack = packOf(picturesDir(), entries);
    pack.source = sourceOf({ u"WindowSize = 8, 2"_s });
    Preview preview(std::move(pack));
    PickerGrid *grid = preview.grid();
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    // Entry 16 opens the row just below the two in view: one row down brings it in.
    grid->setCurrentEntry(16);
    QCOMPARE(grid->verticalScrollBar()->value(), grid->cellSize().height());
    QVERIFY(grid->viewport()->rect().contains(grid->cellRect(16)));
    grid->setCurrentEntry(0);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
}

void TestPreview::widePictureFitsItsCell()
{
    QTemporaryDir dir;
    QImage wide(100, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QVERIFY(wide.save(dir.filePath(u"wide.png"_s)));
    Preview preview(packOf(dir.path() + u'/', { u"wide.png|:w:|:w:"_s, u"none.gif|:n:|:n:"_s }));
    PickerGrid *grid = preview.grid();
    settle();
    const QImage shot = grid->viewport()->grab().toImage();
    const auto redIn = [&shot](const QRect &rect) {
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                red += shot.pixelColor(x, y) == QColor(Qt::red);
        }
        return red;
    };
    // Scaled to the cell's width, its shape kept: nothing of it in the next cell.
    QVERIFY(redIn(grid->cellRect(0)) > 0);
    QCOMPARE(redIn(grid->cellRect(1)), 0);
}

void TestPreview::messageKeepsSpacesOnOneBaseLine()
{
    Preview preview(packOf(picturesDir(), { u"smile.gif|:)|:)"_s }));
    auto *box = preview.find<QLineEdit>(u"txt_Message"_s);
    typeText(box, u"hi :) there"_s);
    MessageView *view = preview.message();
    QCOMPARE(spelled(view->parts()), u"hi [:)@1] there"_s);
    const QRect before = view->partRects(0).at(0);
    const QRect picture = view->partRects(1).at(0);
    const QRect after = view->partRects(2).at(0);
    // "hi " takes its space; " there" starts with one, a piece of its own.
    QCOMPARE(before.width(), view->fontMetrics().horizontalAdvance(u"hi "_s));
    QCOMPARE(picture.left(), before.right() + 1);
    QCOMPARE(after.left(), picture.right() + 1);
    QCOMPARE(after.width(), view->fontMetrics().horizontalAdvance(u' '));
    QCOMPARE(before.bottom(), picture.bottom());
    QCOMPARE(after.bottom(), picture.bottom());

    // The picture's tooltip counts entries from 1, as the list does.
    QHelpEvent help(QEvent::ToolTip, picture.center(), view->mapToGlobal(picture.center()));
    QCoreApplication::sendEvent(view, &help);
    QTRY_COMPARE(QToolTip::text(), u":) - Smile № 1"_s);
}

// A picture larger than the message's limit either way is scaled down whole, its shape kept;
// a smaller one keeps its size.
void TestPreview::messageScalesLargePicturesDown_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("shown");
    const int side = MessageView::MaxPictureSide;
    QTest::newRow("wide and flat") << QSize(3 * side, 12) << QSize(side, 4);
    QTest::newRow("tall and narrow") << QSize(12, 3 * side) << QSize(4, side);
    QTest::newRow("large, square") << QSize(2 * side, 2 * side) << QSize(side, side);
    QTest::newRow("one pixel too wide") << QSize(side + 1, side + 1) << QSize(side, side);
    QTest::newRow("exactly the limit") << QSize(side, side) << QSize(side, side);
    QTest::newRow("small and flat") << QSize(40, 10) << QSize(40, 10);
}

void TestPreview::messageScalesLargePicturesDown()
{
    QFETCH(QSize, size);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath(u"big.png"_s)));
    Preview preview(packOf(dir.path() + u'/', { u"big.png|:b:|:b:"_s }));
    preview.window->resize(800, preview.window->height());
    typeText(preview.find<QLineEdit>(u"txt_Message"_s), u":b:"_s);
    MessageView *view = preview.message();
    settle();
    QCOMPARE(spelled(view->parts()), u"[:b:@1]"_s);
    QCOMPARE(view->partRects(0).at(0).size(), shown);
}

void TestPreview::conflictListEnds()
{
    // No conflicts: no row, nothing drawn.
    Preview clean(packOf(picturesDir(), { u"smile.gif|:)|:)"_s }));
    auto *none = clean.find<ConflictList>(u"lst_Conflicts"_s);
    QCOMPARE(none->rowCount(), 0);
    QCOMPARE(none->rowAt(QPoint(5, 5)), -1);
    const QImage blank = none->viewport()->grab().toImage();
    const QColor base = blank.pixelColor(0, 0);
    for (int y = 0; y < blank.height(); y += 2) {
        for (int x = 0; x < blank.width(); x += 2)
            QCOMPARE(blank.pixelColor(x, y), base);
    }

    // A line longer than the list is cut in view and read whole in its tooltip.
    Preview narrow(packOf(
        picturesDir(), { u"smile.gif|:a-very-long-code-indeed: :)|:)"_s, u"blink.gif|:)|:)"_s }));
    narrow.window->resize(160, narrow.window->height());
    auto *conflicts = narrow.find<ConflictList>(u"lst_Conflicts"_s);
    QCOMPARE(conflicts->rowCount(), 1);
    const QString line = conflicts->text(0);
    QVERIFY(conflicts->fontMetrics().horizontalAdvance(line) > conflicts->viewport()->width());
    const QPoint at = conflicts->rowRect(0).center();
    QHelpEvent help(QEvent::ToolTip, at, conflicts->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(conflicts->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), line);

    // The last row current, then the list shrinks to that row's number: the row before
    // becomes current, and Enter picks its entry.
    Preview shrinking(packOf(picturesDir(), { u"a.gif||"_s, u"b.gif||"_s, u"c.gif||"_s }));
    auto *three = shrinking.find<ConflictList>(u"lst_Conflicts"_s);
    QCOMPARE(three->rowCount(), 3);
    three->setFocus();
    QTest::keyClick(three, Qt::Key_End);
    QCOMPARE(three->currentRow(), 2);
    shrinking.pack.Items[2].Smiles = shrinking.pack.Items[2].PasteSmile = u":c"_s;
    shrinking.window->entryChanged(2);
    QCOMPARE(three->rowCount(), 2);
    QCOMPARE(three->currentRow(), 1);
    QSignalSpy chosen(shrinking.window.get(), &PreviewWindow::entryChosen);
    QTest::keyClick(three, Qt::Key_Return);
    QCOMPARE(chosen, (QList<QList<QVariant>> { { 1 } }));

    // Many: PageDown walks to the last row, and no further.
    QStringList entries;
    for (int i = 0; i < 60; ++i)
        entries.append(u"e%1.gif||"_s.arg(i));
    Preview many(packOf(picturesDir(), entries));
    auto *list = many.find<ConflictList>(u"lst_Conflicts"_s);
    QCOMPARE(list->rowCount(), 60);
    list->setFocus();
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(list, Qt::Key_PageDown);
    QCOMPARE(list->currentRow(), 59);
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    QVERIFY(list->viewport()->rect().contains(list->rowRect(59)));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
