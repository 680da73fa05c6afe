// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorfixture.h"
#include "qtmessagebox.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// A hang here would stop the whole test: the watchdog of QTEST_FUNCTION_TIMEOUT (set by CTest)
// ends it as a failure.

namespace {

constexpr qint64 MiB = 1024 * 1024;

bool isFifo(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

void makeFifo(const QString &path)
{
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// A picture whose markup, if read as rich text, would make a label far taller than a line.
QString bigPicture(const QDir &dir)
{
    const QString path = dir.filePath(u"big.png"_s);
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path) ? path : QString();
}

} // namespace

class TestHostileWindow : public QObject
{
    Q_OBJECT

private slots:
    void openRefused_data();
    void openRefused();
    void pictureThatIsNotAFile_data();
    void pictureThatIsNotAFile();
    void previewDecodedAtShownSize();
    void saveAsRefusesWhatIsNotAFile_data();
    void saveAsRefusesWhatIsNotAFile();
    void captionsArePlainText();
    void messageBoxIsPlainText();
};

void TestHostileWindow::openRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("a FIFO") << u"fifo"_s << u"75"_s;
    QTest::newRow("a link to a FIFO") << u"fifo link"_s << u"75"_s;
    QTest::newRow("a link to /dev/zero") << u"zero link"_s << u"75"_s;
    QTest::newRow("a pack over the cap") << u"huge"_s << u"7"_s;
}

// The refused file is reported by its number at once, and the open pack stays as it was,
// with its edit.
void TestHostileWindow::openRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString packFile = dir.filePath(u"pack.asl"_s);
    const QByteArray packBytes = packOf({ u"a.txt"_s });
    QVERIFY(writeFile(packFile, packBytes));
    const QString hostile = dir.filePath(u"hostile.asl"_s);
    if (kind == u"fifo") {
        makeFifo(hostile);
    } else if (kind == u"fifo link") {
        makeFifo(dir.filePath(u"fifo"_s));
        QVERIFY(QFile::link(dir.filePath(u"fifo"_s), hostile));
    } else if (kind == u"zero link") {
        QVERIFY(QFile::link(u"/dev/zero"_s, hostile));
    } else {
        QFile file(hostile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(512 * MiB + 1));
    }

    Editor editor;
    editor.openFile(packFile);
    QCOMPARE(editor.messages.texts(), QStringList { u"Путь к картинки неправильный!!"_s });
    editor.messages.shown.clear();
    editor.box(u"txt_Name"_s)->setText(u"Edited"_s);

    // The edit is let go at the unsaved-changes question; the refused file changes nothing all
    // the same.
    editor.messages.answers = { MessageBox::Answer::Discard };
    editor.openFile(hostile);
    QCOMPARE(editor.messages.texts(), QStringList { message });
    QCOMPARE(editor.caption(), u"Grinwright pack.asl*"_s);
    QCOMPARE(editor.box(u"txt_Name"_s)->text(), u"Edited"_s);
    QCOMPARE(editor.rows(), QStringList { u"Smile № 1 - p1"_s });
    QCOMPARE(readFile(packFile), packBytes);
    if (kind == u"huge")
        QCOMPARE(QFileInfo(hostile).size(), 512 * MiB + 1);
    else if (kind != u"zero link")
        QVERIFY(isFifo(hostile));
}

void TestHostileWindow::pictureThatIsNotAFile_data()
{
    QTest::addColumn<QString>("path"); // entry 0's Path
    QTest::addColumn<QString>("kind"); // what its name is on disk

    QTest::newRow("a FIFO") << u"a.gif"_s << u"fifo"_s;
    QTest::newRow("a link to a FIFO") << u"a.gif"_s << u"fifo link"_s;
    QTest::newRow("a link to a FIFO in other letter case") << u"A.GIF"_s << u"fifo link"_s;
    QTest::newRow("a link to /dev/zero") << u"a.gif"_s << u"zero link"_s;
}

// Open shows the pack at once; the picture counts as missing and nothing is decoded.
void TestHostileWindow::pictureThatIsNotAFile()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(u"a.gif"_s);
    if (kind == u"fifo") {
        makeFifo(picture);
    } else if (kind == u"fifo link") {
        makeFifo(dir.filePath(u"fifo"_s));
        QVERIFY(QFile::link(dir.filePath(u"fifo"_s), picture));
    } else {
        QVERIFY(QFile::link(u"/dev/zero"_s, picture));
    }
    QVERIFY(writeFile(dir.filePath(u"pack.asl"_s), packOf({ path })));

    Editor editor;
    editor.openFile(dir.filePath(u"pack.asl"_s));
    QCOMPARE(editor.messages.texts(), QStringList { u"Путь к картинки неправильный!!"_s });
    QVERIFY(!editor.preview()->hasPicture());
    QCOMPARE(editor.entryTexts(), QStringList({ path, u"1"_s, u"s1"_s, u"p1"_s }));
}

// Stretched to the box anyway, so decoded at the box's size and never at the picture's own.
void TestHostileWindow::previewDecodedAtShownSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!bigPicture(QDir(dir.path())).isEmpty());
    QVERIFY(writeFile(dir.filePath(u"pack.asl"_s), packOf({ u"big.png"_s })));

    Editor editor;
    editor.openFile(dir.filePath(u"pack.asl"_s));
    QCOMPARE(editor.messages.texts(), QStringList());
    QVERIFY(editor.preview()->hasPicture());
    const QSize shown = editor.preview()->contentsRect().size();
    QVERIFY(shown.width() < 400 && shown.height() < 400);
    QCOMPARE(editor.preview()->pixmap().size(), shown);
}

void TestHostileWindow::saveAsRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a link to a FIFO") << u"fifo link"_s;
}

void TestHostileWindow::saveAsRefusesWhatIsNotAFile()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString packFile = dir.filePath(u"pack.asl"_s);
    const QByteArray packBytes = packOf({ u"a.txt"_s });
    QVERIFY(writeFile(packFile, packBytes));
    // Named with an ending: a name without one is saved with ".asl" added.
    const QString fifo = dir.filePath(u"fifo.asl"_s);
    makeFifo(fifo);
    const QString target = kind == u"fifo" ? fifo : dir.filePath(u"link.asl"_s);
    if (target != fifo)
        QVERIFY(QFile::link(fifo, target));

    Editor editor;
    editor.openFile(packFile);
    editor.messages.shown.clear();
    editor.dialog.answer(target);
    editor.choose(u"mnu_F_SA"_s);
    QCOMPARE(editor.messages.texts(), QStringList { u"75"_s });
    QVERIFY(isFifo(fifo));
    QCOMPARE(QFileInfo(target).isSymLink(), target != fifo);
    QCOMPARE(readFile(packFile), packBytes);
}

// A caption from Lang.ini is shown as written; read as markup it would load the picture it
// names (and a FIFO or /dev/zero named there would freeze or crash the editor).
void TestHostileWindow::captionsArePlainText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = bigPicture(QDir(dir.path()));
    QVERIFY(!picture.isEmpty());
    const QString caption = u"<img src=\"%1\">"_s.arg(picture);
    const QString langFile = dir.filePath(u"Lang.ini"_s);
    QVERIFY(writeFile(langFile, "[Form]\r\nPath=" + caption.toUtf8() + "\r\n"));

    Editor editor(langFile);
    auto *label = editor.find<QLabel>(u"lbl_Smile0"_s);
    QCOMPARE(label->text(), caption);
    QVERIFY2(label->sizeHint().height() < 100, "the caption was read as markup");
}

void TestHostileWindow::messageBoxIsPlainText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = bigPicture(QDir(dir.path()));
    QVERIFY(!picture.isEmpty());
    const QString text = u"<img src=\"%1\">"_s.arg(picture);

    QString shownText;
    int labelHeight = -1;
    // The box is modal: look at it once it shows, then close it.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s)) {
            shownText = label->text();
            labelHeight = label->sizeHint().height();
        }
        box->accept();
    });
    QWidget parent;
    QtMessageBox().show(&parent, text, MessageBox::Icon::None);
    QCOMPARE(shownText, text);
    QVERIFY(labelHeight >= 0);
    QVERIFY2(labelHeight < 100, "the text was read as markup");
}

QTEST_MAIN(TestHostileWindow)
#include "tst_hostilewindow.moc"
