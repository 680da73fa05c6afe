// The window's sharing commands: a pack packed for publishing, an archive opened, the
// preview's contact sheet.
#include "archivemaking.h"
#include "editorfixture.h"
#include "previewwindow.h"
#include "sharefixture.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Packs the fixture with the tool's own code path, through the window's command.
QString bundleThroughWindow(Editor &editor, const QString &archive, int filter)
{
    editor.dialog.answer(archive, filter);
    editor.choose(u"mnu_F_B"_s);
    return editor.messages.texts().join(u'\n');
}

bool dropOnWindow(Editor &editor, const QString &fileName)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(fileName) });
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(editor.window.get(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(editor.window.get(), &dropped);
    return dropped.isAccepted();
}

} // namespace

class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    void bundleSavesFirstThenPacksWhatIsOnDisk();
    void bundleOfAnIncompletePackIsOneBox_data();
    void bundleOfAnIncompletePackIsOneBox();
    void archiveOpensAsOpenWould_data();
    void archiveOpensAsOpenWould();
    void archiveThatIsRefusedChangesNothing();
    void archiveHoldingAStagingFolderIsRefused();
    void previewSavesTheSheet_data();
    void previewSavesTheSheet();
};

void TestPublish::bundleSavesFirstThenPacksWhatIsOnDisk()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    Editor editor;
    editor.openFile(pack.pack());
    editor.box(u"txt_Autor"_s)->setText(u"Bob"_s);
    editor.messages.answers.append(MessageBox::Answer::Save);

    const QString shown = bundleThroughWindow(editor, pack.path(u"out"_s), 1);
    QCOMPARE(editor.messages.asked.size(), 1);
    const QString archive = pack.path(u"out.tar.gz"_s);
    QCOMPARE(shown, u"Архив записан: "_s + archive);
    const QMap<QString, QByteArray> entries = readArchive(archive);
    QCOMPARE(entries.keys(), pack.members());
    QVERIFY(entries.value(u"Faces/Faces.asl"_s).contains("Author = \"Bob\""));
    QCOMPARE(entries.value(u"Faces/Faces.asl"_s), readFile(pack.pack()));

    // Nothing unsaved: no question, and the zip filter's ending.
    editor.messages.shown.clear();
    bundleThroughWindow(editor, pack.path(u"again"_s), 0);
    QCOMPARE(editor.messages.asked.size(), 1);
    QCOMPARE(readArchive(pack.path(u"again.zip"_s)).keys(), pack.members());
}

void TestPublish::bundleOfAnIncompletePackIsOneBox_data()
{
    QTest::addColumn<QByteArray>("entries"); // added at line 11
    QTest::addColumn<qint64>("bigSize"); // of img/big.png, made sparse
    QTest::addColumn<QString>("lines");
    QTest::newRow("missing and outside")
        << QByteArray("Smiley = \"img\\gone.png\", 0, \":a\", \":a\"\r\n"
                      "Smiley = \"..\\x.png\", 0, \":b\", \":b\"\r\n")
        << qint64(0)
        << u"строка 11: картинки нет: img\\gone.png\n"
           "строка 12: картинка вне папки пакета: ..\\x.png"_s;
    QTest::newRow("a picture unpack would refuse")
        << QByteArray("Smiley = \"img\\big.png\", 0, \":a\", \":a\"\r\n") << (qint64(16) << 20) + 1
        << u"строка 11: картинка больше 16777216 байт, такую распаковка не примет: img\\big.png"_s;
}

void TestPublish::bundleOfAnIncompletePackIsOneBox()
{
    QFETCH(QByteArray, entries);
    QFETCH(qint64, bigSize);
    QFETCH(QString, lines);
    PublishedPack pack;
    QVERIFY(pack.ok);
    QFile big(pack.file(u"img/big.png"_s));
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(bigSize));
    big.close();
    QVERIFY(writeFile(pack.pack(), readFile(pack.pack()) + entries));
    Editor editor;
    editor.openFile(pack.pack());
    const QString shown = bundleThroughWindow(editor, pack.path(u"out.zip"_s), 0);
    QCOMPARE(editor.messages.shown.size(), 1);
    // In the interface's words, not the tool's.
    QCOMPARE(shown, u"Пакет не упакован. Что в нём нужно исправить:\n\n"_s + lines);
    QVERIFY(!QFileInfo::exists(pack.path(u"out.zip"_s)));
}

void TestPublish::archiveOpensAsOpenWould_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Open's dialog") << u"open"_s;
    QTest::newRow("a file named at start or handed over") << u"named"_s;
    QTest::newRow("a drop") << u"drop"_s;
}

void TestPublish::archiveOpensAsOpenWould()
{
    QFETCH(QString, how);
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"Faces.tar.gz"_s);
    Editor original;
    original.openFile(pack.pack());
    QCOMPARE(bundleThroughWindow(original, archive, 1).left(14), u"Архив записан:"_s);

    Editor editor;
    if (how == u"open") {
        editor.openFile(archive);
        QCOMPARE(editor.dialog.shown.constFirst().filters,
            QStringList({ u"Файл смайла (*.asl)"_s, u"Архив пакета (*.zip *.tar.gz *.tgz)"_s }));
    } else if (how == u"named") {
        editor.window->openPackFile(archive);
    } else {
        QVERIFY(dropOnWindow(editor, archive));
    }
    // A folder named after the archive, beside it, as proposed and taken.
    QCOMPARE(editor.dialog.proposedFolders, QStringList { pack.path(u"Faces"_s) });
    const QString unpacked = pack.path(u"Faces/Faces/Faces.asl"_s);
    QCOMPARE(editor.window->pack().PackFile, unpacked);
    QCOMPARE(editor.rows(), original.rows());
    QCOMPARE(editor.entryTexts(), original.entryTexts());
    QCOMPARE(readFile(unpacked), readFile(pack.pack()));
    QVERIFY(editor.messages.shown.isEmpty());
}

void TestPublish::archiveThatIsRefusedChangesNothing()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"bad.zip"_s);
    QVERIFY(makeArchive(
        archive, true, { file("p/p.asl", "Name = \"P\"\r\n"), file("p/../../escaped.txt", "x") }));
    Editor editor;
    editor.openFile(pack.pack());
    const QStringList rows = editor.rows();
    editor.box(u"txt_Autor"_s)->setText(u"Bob"_s);
    // The unsaved-changes question first; cancelled, nothing else happens.
    editor.window->openPackFile(archive);
    QCOMPARE(editor.messages.asked.size(), 1);
    QVERIFY(editor.dialog.proposedFolders.isEmpty());

    editor.messages.answers.append(MessageBox::Answer::Discard);
    editor.dialog.answerFolder(pack.path(u"into"_s));
    editor.window->openPackFile(archive);
    QCOMPARE(editor.messages.shown.size(), 1);
    QVERIFY2(editor.messages.shown.constFirst().text.startsWith(
                 u"Распаковать не удалось, ошибка 75:\n\nфайл не подходит"_s),
        qPrintable(editor.messages.shown.constFirst().text));
    QCOMPARE(editor.window->pack().PackFile, pack.pack());
    QCOMPARE(editor.rows(), rows);
    QVERIFY(!QFileInfo::exists(pack.path(u"into"_s)));
    QVERIFY(!QFileInfo::exists(pack.path(u"escaped.txt"_s)));
}

// Opened and then exported with the proposed name, such a folder was once followed.
void TestPublish::archiveHoldingAStagingFolderIsRefused()
{
    PublishedPack pack;
    QVERIFY(pack.ok);
    const QString archive = pack.path(u"Faces.zip"_s);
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
    QVERIFY(editor.window->pack().PackFile.isEmpty());
    QVERIFY(!QFileInfo::exists(pack.path(u"into"_s)));
}

void TestPublish::previewSavesTheSheet_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Russian") << QString() << u"Сохранить как картинку…"_s
                             << u"<th>Картинка</th><th>Коды</th><th>Вставляемый код</th>"_s;
    QTest::newRow("English") << u"" ENGLISH_LANG_INI ""_s << u"Save as picture…"_s
                             << u"<th>Picture</th><th>Codes</th><th>Pasted code</th>"_s;
}

void TestPublish::previewSavesTheSheet()
{
    QFETCH(QString, langFile);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    PublishedPack pack;
    QVERIFY(pack.ok);
    Editor editor(langFile);
    editor.openFile(pack.pack());
    // Unsaved edits show in the sheet, as in the preview.
    editor.entryBox(3)->setText(u"<new>"_s);
    editor.window->showPreview();
    auto *preview = editor.find<PreviewWindow>(u"frm_Preview"_s);
    QVERIFY(preview);
    auto *button = childNamed<QPushButton>(preview, u"cmd_SaveSheet"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);

    editor.dialog.answer(pack.path(u"sheet"_s), 0);
    button->click();
    const QImage image(pack.path(u"sheet.png"_s));
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 8 * 24 && image.height() > 24);

    editor.dialog.answer(pack.path(u"sheet.html"_s), 1);
    button->click();
    const QString page = QString::fromUtf8(readFile(pack.path(u"sheet.html"_s)));
    QVERIFY2(page.contains(heading), qPrintable(page.left(800)));
    QVERIFY(page.contains(u"<code>&lt;new&gt;</code>"_s));
    QVERIFY(editor.messages.shown.isEmpty());
}

QTEST_MAIN(TestPublish)
#include "tst_publish.moc"
