// SPDX-License-Identifier: GPL-3.0-or-later
// Export to and import from other chat programs' themes through the File menu.
#include "editorfixture.h"
#include "folderstate.h"
#include "formatregistry.h"
#include "plantedstaging.h"
#include "themeexport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(EDITOR_FIXTURES) + u'/' + name;
}

// A pack beside two pictures, the second entry hidden, and nothing in it lost by accident.
QString writeFacesPack(const QString &folder)
{
    const QString file = folder + u"/faces.asl"_s;
    const QByteArray bytes
        = "Name = \"Faces\"\r\nAuthor = \"Ann\"\r\nDate = \"05.03.07\"\r\n"
          "Version = \"1.0\"\r\nSelectionSize = 25,25\r\nButtonSmiley = \":)\"\r\n"
          "Smiley = \"img\\smile.gif\", 0, \":) :-)\", \":)\"\r\n"
          "Smiley* = \"img\\wink.jpg\", 0, \";) ;-)\", \";)\"\r\n";
    if (!writeFile(file, bytes)
        || !writeFile(folder + u"/img/smile.gif"_s, readFile(fixture(u"img/smile.gif"_s)))
        || !writeFile(folder + u"/img/wink.jpg"_s, readFile(fixture(u"img/wink.jpg"_s))))
        qFatal("cannot write the pack fixture");
    return file;
}

// emoticons.xml as an XML reader sees it: "file: code code" per emoticon.
QStringList kdeEmoticons(const QByteArray &bytes)
{
    QStringList emoticons;
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != u"messaging-emoticon-map")
        return { u"<not a KDE emoticon map>"_s };
    while (xml.readNextStartElement()) {
        QString line = xml.attributes().value(u"file"_s).toString() + u':';
        while (xml.readNextStartElement())
            line += u' ' + xml.readElementText();
        emoticons.append(line);
    }
    if (xml.hasError())
        emoticons.append(xml.errorString());
    return emoticons;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestThemes : public QObject
{
    Q_OBJECT

private slots:
    void exportShowsWhatTheFormatLost_data();
    void exportShowsWhatTheFormatLost();
    void exportLeavesOutWhatIsNotAPicture();
    void exportNamesFolderAndPackage_data();
    void exportNamesFolderAndPackage();
    void serverExportAsksDetailsAndNames_data();
    void serverExportAsksDetailsAndNames();
    void serverExportFitsWhenAsked();
    void importOpensANewPack();
    void importAsTheServerChosen();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void failureReasonInEnglishIsTheTools();
    void stagingFolderLeftAloneIsShown_data();
    void stagingFolderLeftAloneIsShown();
};

void TestThemes::exportShowsWhatTheFormatLost_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("leadIn");
    QTest::addColumn<bool>("english"); // the lines as the tool prints them
    QTest::addColumn<QString>("title");
    QTest::newRow("built-in Russian")
        << QString() << u"Тема KDE (*.zip)"_s << u"Тема KDE записана. Что в ней не сохранилось:"_s
        << false << u"Экспорт темы"_s;
    QTest::newRow("English example file")
        << u"" ENGLISH_LANG_INI ""_s << u"KDE theme (*.zip)"_s
        << u"The KDE theme was written. What it could not keep:"_s << true << u"Export a theme"_s;
}

void TestThemes::exportShowsWhatTheFormatLost()
{
    QFETCH(QString, langFile);
    QFETCH(QString, filter);
    QFETCH(QString, leadIn);
    QFETCH(bool, english);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString packFile = writeFacesPack(dir.filePath(u"pack"_s));
    const QByteArray original = readFile(packFile);
    QVERIFY(QDir().mkpath(dir.filePath(u"out"_s)));

    Editor editor(langFile);
    QVERIFY(!editor.action(u"mnu_F_E"_s)->isEnabled());
    editor.openFile(packFile);
    QVERIFY(editor.action(u"mnu_F_E"_s)->isEnabled());
    // An edit not yet saved goes into the theme: export takes the pack as the window holds it.
    typeText(editor.entryBox(2), u" :D"_s);
    editor.messages.shown.clear();

    editor.dialog.answer(dir.filePath(u"out/faces.zip"_s), 0);
    editor.choose(u"mnu_F_E"_s);

    QCOMPARE(editor.dialog.shown.size(), 2);
    QVERIFY(editor.dialog.shown.last().save);
    QCOMPARE(editor.dialog.shown.last().filters.value(0), filter);
    // Titled as an export, named after the pack and the first format, in the pack's folder.
    QCOMPARE(editor.dialog.shown.last().look.title, title);
    QCOMPARE(editor.dialog.shown.last().look.fileName, u"Faces.zip"_s);
    QCOMPARE(editor.dialog.shown.last().startFolder, dir.filePath(u"pack/"_s));
    // The pack's own dialog has no title.
    QCOMPARE(editor.dialog.shown.first().look.title, QString());
    QCOMPARE(namesIn(dir.filePath(u"out"_s)), QStringList({ u"faces"_s, u"faces.zip"_s }));
    QCOMPARE(namesIn(dir.filePath(u"out/faces"_s)),
        QStringList({ u"emoticons.xml"_s, u"smile.gif"_s, u"wink.jpg"_s }));
    QCOMPARE(readFile(dir.filePath(u"out/faces/wink.jpg"_s)),
        readFile(dir.filePath(u"pack/img/wink.jpg"_s)));
    QCOMPARE(kdeEmoticons(readFile(dir.filePath(u"out/faces/emoticons.xml"_s))),
        QStringList({ u"smile.gif: :) :-) :D"_s, u"wink.jpg: ;) ;-)"_s }));

    // One box: the lead-in, then the tool's warnings for the same pack, one a line.
    QTemporaryDir toolDir;
    const ExportResult tool = exportPack(
        editor.window->pack(), *themeFormat(u"kde"), toolDir.filePath(u"faces"_s), false);
    QVERIFY(!tool.error);
    // The same losses, in the interface's words.
    const QStringList russianLines
        = { u"kde: нет флага скрытия: скрытые смайлы (1) записаны как обычные"_s,
              u"kde: SelectionSize не сохранено"_s,
              u"kde: не сохранились поля заголовка: Name, Author, Date, Version, ButtonSmiley"_s };
    const QStringList toolLines = englishLines(tool.warnings);
    QVERIFY(std::any_of(toolLines.cbegin(), toolLines.cend(),
        [](const QString &w) { return w.contains(u"no hidden flag"_s); }));
    QCOMPARE(editor.messages.shown.size(), 1);
    QCOMPARE(editor.messages.shown.first().icon, MessageBox::Icon::Information);
    QCOMPARE(editor.messages.shown.first().text.split(u'\n'),
        QStringList({ leadIn, QString() }) + (english ? toolLines : russianLines));

    // Export is no edit and no save.
    QCOMPARE(editor.caption(), u"Grinwright faces.asl*"_s);
    QCOMPARE(readFile(packFile), original);
}

void TestThemes::exportLeavesOutWhatIsNotAPicture()
{
    QTemporaryDir dir;
    const QString packFile = dir.filePath(u"pack/faces.asl"_s);
    QVERIFY(writeFile(dir.filePath(u"secret/id_rsa"_s), "PRIVATE KEY\n"));
    QVERIFY(writeFile(dir.filePath(u"pack/smile.gif"_s), readFile(fixture(u"img/smile.gif"_s))));
    QVERIFY(writeFile(packFile,
        "Name = \"Faces\"\r\nSmiley = \"smile.gif\", 0, \":)\", \":)\"\r\n"
        "Smiley = \"..\\secret\\id_rsa\", 0, \":k\", \":k\"\r\n"));
    QVERIFY(QDir().mkpath(dir.filePath(u"out"_s)));
    Editor editor;
    editor.openFile(packFile);
    editor.messages.shown.clear();
    editor.dialog.answer(dir.filePath(u"out/faces.zip"_s), 0);
    editor.choose(u"mnu_F_E"_s);

    QCOMPARE(
        namesIn(dir.filePath(u"out/faces"_s)), QStringList({ u"emoticons.xml"_s, u"smile.gif"_s }));
    QVERIFY(!readFile(dir.filePath(u"out/faces.zip"_s)).contains("PRIVATE"));
    QCOMPARE(editor.messages.shown.size(), 1);
    QVERIFY2(editor.messages.shown.first().text.contains(
                 u"kde: не вошли смайлы, чьи файлы не картинки (1): ..\\secret\\id_rsa"_s),
        qPrintable(editor.messages.shown.first().text));
}

void TestThemes::exportNamesFolderAndPackage_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("chosen"); // null: the dialog is cancelled
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QStringList>("written"); // in the chosen folder
    QTest::addColumn<QString>("index"); // in the theme folder, the first of them

    QTest::newRow("KDE, package named")
        << 0 << u"faces.zip"_s << u"Тема KDE (*.zip)"_s
        << QStringList { u"faces"_s, u"faces.zip"_s } << u"emoticons.xml"_s;
    QTest::newRow("Pidgin, name without the extension")
        << 1 << u"faces"_s << u"Тема Pidgin (*.tar.gz)"_s
        << QStringList { u"faces"_s, u"faces.tar.gz"_s } << u"theme"_s;
    QTest::newRow("Adium, the folder suffix added")
        << 2 << u"faces.zip"_s << u"Тема Adium (*.AdiumEmoticonset.zip)"_s
        << QStringList { u"faces.AdiumEmoticonset"_s, u"faces.AdiumEmoticonset.zip"_s }
        << u"Emoticons.plist"_s;
    QTest::newRow("Adium, the folder suffix typed")
        << 2 << u"faces.AdiumEmoticonset.zip"_s << u"Тема Adium (*.AdiumEmoticonset.zip)"_s
        << QStringList { u"faces.AdiumEmoticonset"_s, u"faces.AdiumEmoticonset.zip"_s }
        << u"Emoticons.plist"_s;
    QTest::newRow("Psi, extension in capitals")
        << 3 << u"faces.JISP"_s << u"Тема Psi (*.jisp)"_s
        << QStringList { u"faces"_s, u"faces.jisp"_s } << u"icondef.xml"_s;
    QTest::newRow("Instantbird, only an extension typed")
        << 4 << u".zip"_s << u"Тема Instantbird (*.zip)"_s
        << QStringList { u".zip"_s, u".zip.zip"_s } << u"theme.js"_s;
    QTest::newRow("cancelled") << 0 << QString() << u"Тема KDE (*.zip)"_s << QStringList()
                               << QString();
}

void TestThemes::exportNamesFolderAndPackage()
{
    QFETCH(int, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, filterText);
    QFETCH(QStringList, written);
    QFETCH(QString, index);
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    Editor editor;
    editor.openFile(writeFacesPack(dir.filePath(u"pack"_s)));
    editor.messages.shown.clear();

    if (chosen.isNull())
        editor.dialog.cancel();
    else
        editor.dialog.answer(out + u'/' + chosen, filter);
    editor.choose(u"mnu_F_E"_s);

    QCOMPARE(editor.dialog.shown.last().filters.value(filter), filterText);
    QCOMPARE(namesIn(out), written);
    if (written.isEmpty()) {
        QCOMPARE(editor.messages.shown.size(), 0);
        return;
    }
    const QStringList theme = namesIn(out + u'/' + written.first());
    QVERIFY2(theme.contains(index), qPrintable(theme.join(u' ')));
    QCOMPARE(theme.size(), 3); // the index and the two pictures
    QVERIFY(QFileInfo(out + u'/' + written.last()).size() > 0);
    // A warning box, not an error: the export went through.
    QCOMPARE(editor.messages.shown.size(), 1);
    QCOMPARE(editor.messages.shown.first().icon, MessageBox::Icon::Information);
}

void TestThemes::serverExportAsksDetailsAndNames_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QStringList>("filters"); // Mastodon's and Misskey's
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("nameLine");
    QTest::newRow("built-in Russian")
        << QString()
        << QStringList { u"Mastodon (tar.gz) (*.tar.gz)"_s, u"Misskey (zip) (*.zip)"_s }
        << u"Misskey не берёт коды смайлов, только имена. Эти смайлы получат имена:"_s
        << u"misskey: Smile № 1: «:)» записан как «smile»"_s;
    QTest::newRow("English example file")
        << u"" ENGLISH_LANG_INI ""_s
        << QStringList { u"Mastodon (tar.gz) (*.tar.gz)"_s, u"Misskey (zip) (*.zip)"_s }
        << u"Misskey takes names, not emoticon codes. These entries will be named:"_s
        << u"misskey: Smile № 1: \":)\" exported as \"smile\""_s;
}

void TestThemes::serverExportAsksDetailsAndNames()
{
    QFETCH(QString, langFile);
    QFETCH(QStringList, filters);
    QFETCH(QString, question);
    QFETCH(QString, nameLine);
    QTemporaryDir dir;
    const QString packFile = writeFacesPack(dir.filePath(u"pack"_s));
    const QByteArray original = readFile(packFile);
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    Editor editor(langFile);
    editor.openFile(packFile);
    const int misskey = 6;

    // The form of the pack's details, filled in and taken; then the names, and Cancel.
    QStringList seen;
    const auto fillForm = [&](const QString &license) {
        QTimer::singleShot(0, editor.window.get(), [&, license] {
            QWidget *form = QApplication::activeModalWidget();
            if (!form || form->objectName() != u"frm_ExportDetails") {
                seen.append(u"<no form>"_s);
                return;
            }
            auto *edit = form->findChild<QLineEdit *>(u"txt_License"_s);
            seen.append(edit->text());
            // Misskey holds no home page or description: the form has no field for them.
            if (form->findChild<QLineEdit *>(u"txt_Homepage"_s))
                seen.append(u"<home page>"_s);
            edit->clear();
            QTest::keyClicks(edit, license);
            QTest::mouseClick(form->findChild<QPushButton *>(u"cmd_GoOn"_s), Qt::LeftButton);
        });
    };
    editor.dialog.answer(out + u"/faces.zip"_s, misskey);
    fillForm(u"CC0-1.0"_s);
    editor.messages.answers = { MessageBox::Answer::Cancel };
    editor.choose(u"mnu_F_E"_s);
    QCOMPARE(editor.dialog.shown.last().filters.mid(5, 2), filters);
    QCOMPARE(seen, QStringList { QString() });
    QCOMPARE(editor.messages.asked.size(), 1);
    const QStringList asked = editor.messages.asked.first().text.split(u'\n');
    QCOMPARE(asked.value(0), question);
    QVERIFY2(asked.contains(nameLine), qPrintable(asked.join(u'\n')));
    QCOMPARE(editor.messages.asked.first().discard, QString());
    QCOMPARE(namesIn(out), QStringList());

    // Again: the form keeps what was given; Go on writes the pack with it.
    editor.dialog.answer(out + u"/faces.zip"_s, misskey);
    fillForm(u"CC-BY-4.0"_s);
    editor.messages.answers = { MessageBox::Answer::Save };
    editor.choose(u"mnu_F_E"_s);
    QCOMPARE(seen, QStringList({ QString(), u"CC0-1.0"_s }));
    QCOMPARE(namesIn(out), QStringList({ u"faces"_s, u"faces.zip"_s }));
    const QJsonObject meta
        = QJsonDocument::fromJson(readFile(out + u"/faces/meta.json"_s)).object();
    const QJsonObject first
        = meta.value(u"emojis"_s).toArray().first().toObject().value(u"emoji"_s).toObject();
    QCOMPARE(first.value(u"name"_s).toString(), u"smile"_s);
    QCOMPARE(first.value(u"license"_s).toString(), u"CC-BY-4.0"_s);
    // Never in the pack: no edit, no save.
    QCOMPARE(readFile(packFile), original);
    QCOMPARE(editor.caption(), u"Grinwright faces.asl"_s);
}

void TestThemes::serverExportFitsWhenAsked()
{
    QTemporaryDir dir;
    QImage wide(300, 200, QImage::Format_ARGB32);
    wide.fill(Qt::darkGreen);
    QVERIFY(QDir().mkpath(dir.filePath(u"pack"_s)));
    QVERIFY(wide.save(dir.filePath(u"pack/big.png"_s)));
    const QString packFile = dir.filePath(u"pack/big.asl"_s);
    QVERIFY(writeFile(packFile, "Smiley = \"big.png\", 0, \":big:\", \":big:\"\r\n"));
    const QByteArray picture = readFile(dir.filePath(u"pack/big.png"_s));
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    Editor editor;
    editor.openFile(packFile);
    editor.messages.shown.clear();
    const int slack = int(themeFormats().indexOf(themeFormat(u"slack")));

    // The form of a server that holds no details still asks whether to fit; unticked at first.
    QList<bool> ticked;
    QString caption;
    const auto answerForm = [&](bool fit, const char *button) {
        QTimer::singleShot(0, editor.window.get(), [&, fit, button] {
            QWidget *form = QApplication::activeModalWidget();
            auto *box = form ? form->findChild<QCheckBox *>(u"chk_Fit"_s) : nullptr;
            if (!box)
                return;
            ticked.append(box->isChecked());
            caption = box->text();
            if (box->isChecked() != fit)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            QTest::mouseClick(
                form->findChild<QPushButton *>(QLatin1StringView(button)), Qt::LeftButton);
        });
    };
    editor.dialog.answer(out + u"/big.zip"_s, slack);
    answerForm(true, "cmd_GoOn");
    editor.choose(u"mnu_F_E"_s);
    QCOMPARE(ticked, QList<bool> { false });
    QCOMPARE(caption, u"Подогнать картинки"_s);
    // Fitted, nothing to ask: within Slack's 128 pixels, the aspect kept, said in one line.
    QCOMPARE(editor.messages.asked.size(), 0);
    QCOMPARE(QImage(out + u"/big/big.png"_s).size(), QSize(128, 85));
    QCOMPARE(editor.messages.shown.size(), 1);
    QVERIFY2(editor.messages.shown.first().text.contains(u"Smile № 1: подогнан до 128x85, "_s),
        qPrintable(editor.messages.shown.first().text));
    QCOMPARE(readFile(dir.filePath(u"pack/big.png"_s)), picture);

    // Kept for the next export while the editor runs.
    editor.dialog.answer(out + u"/again.zip"_s, slack);
    answerForm(true, "cmd_Cancel");
    editor.choose(u"mnu_F_E"_s);
    QCOMPARE(ticked, QList<bool>({ false, true }));
    QCOMPARE(namesIn(out), QStringList({ u"big"_s, u"big.zip"_s }));
}

void TestThemes::importAsTheServerChosen()
{
    // A Matrix pack is pictures named by their shortcodes: read so only when Matrix is chosen.
    QTemporaryDir dir;
    const QString theme = dir.filePath(u"emotes"_s);
    QVERIFY(writeFile(theme + u"/Big-Grin.gif"_s, readFile(fixture(u"img/smile.gif"_s))));
    QVERIFY(writeFile(theme + u"/wink.jpg"_s, readFile(fixture(u"img/wink.jpg"_s))));
    const QString newPack = dir.filePath(u"new/emotes.asl"_s);
    QVERIFY(QDir().mkpath(dir.filePath(u"new"_s)));
    Editor editor;
    editor.dialog.answer(theme, 6);
    editor.dialog.answer(newPack);
    editor.choose(u"mnu_F_I"_s);
    QCOMPARE(editor.dialog.shown.first().filters.value(6), u"Matrix (zip) (*.zip)"_s);
    QCOMPARE(editor.rows(), QStringList({ u"Smile № 1 - :big-grin:"_s, u"Smile № 2 - :wink:"_s }));
    QCOMPARE(
        readFile(dir.filePath(u"new/emotes/wink.jpg"_s)), readFile(fixture(u"img/wink.jpg"_s)));
}

void TestThemes::importOpensANewPack()
{
    QTemporaryDir dir;
    const QString packFile = writeFacesPack(dir.filePath(u"pack"_s));
    const QString theme = dir.filePath(u"themes/faces"_s);
    QVERIFY(writeFile(theme + u"/theme"_s,
        "Name=Smiles\nAuthor=Bob\nIcon=smile.gif\n\n[default]\nsmile.gif :) :-)\n"
        "! wink.jpg ;) a\\ b\n"));
    QVERIFY(writeFile(theme + u"/smile.gif"_s, readFile(fixture(u"img/smile.gif"_s))));
    QVERIFY(writeFile(theme + u"/wink.jpg"_s, readFile(fixture(u"img/wink.jpg"_s))));
    const QString newPack = dir.filePath(u"new/smiles.asl"_s);
    QVERIFY(QDir().mkpath(dir.filePath(u"new"_s)));

    Editor editor;
    editor.openFile(packFile);
    editor.messages.shown.clear();
    editor.dialog.answer(theme + u"/theme"_s);
    editor.dialog.answer(newPack);
    editor.choose(u"mnu_F_I"_s);

    // The theme first, then where the new pack goes.
    QCOMPARE(editor.dialog.shown.size(), 3);
    QVERIFY(!editor.dialog.shown[1].save);
    QCOMPARE(editor.dialog.shown[1].filters,
        (QStringList { u"Темы смайлов (emoticons.xml theme Emoticons.plist icondef.xml theme.js "
                       "meta.json pack.json emoji.txt *.jsonl *.yaml *.yml *.zip *.tar.gz *.jisp "
                       "*.tgz)"_s,
            u"Mastodon (tar.gz) (*.tar.gz)"_s, u"Misskey (zip) (*.zip meta.json)"_s,
            u"Pleroma (zip) (*.zip pack.json emoji.txt)"_s, u"Mattermost (zip) (*.zip *.jsonl)"_s,
            u"Slack (zip) (*.zip *.yaml *.yml)"_s, u"Matrix (zip) (*.zip)"_s }));
    QVERIFY(editor.dialog.shown[2].save);
    QCOMPARE(editor.dialog.shown[2].filters, QStringList { u"Файл смайла (*.asl)"_s });
    // Each says which step it is.
    QCOMPARE(editor.dialog.shown[1].look.title, u"Импорт, шаг 1 из 2: тема"_s);
    QCOMPARE(editor.dialog.shown[2].look.title, u"Импорт, шаг 2 из 2: новый пакет"_s);

    // The new pack, open as Open leaves a pack, with a history of its own.
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.PackFile, newPack);
    QCOMPARE(editor.caption(), u"Grinwright smiles.asl"_s);
    QCOMPARE(editor.rows(), QStringList({ u"Smile № 1 - :)"_s, u"Smile № 2 - ;)"_s }));
    QCOMPARE(
        editor.entryTexts(), QStringList({ u"Smiles\\smile.gif"_s, u"0"_s, u":) :-)"_s, u":)"_s }));
    QCOMPARE(editor.box(u"txt_Name"_s)->text(), u"Smiles"_s);
    QCOMPARE(editor.box(u"txt_Autor"_s)->text(), u"Bob"_s);
    QCOMPARE(pack.Items.size(), 2);
    QVERIFY(!pack.Items[0].Hidden);
    QVERIFY(pack.Items[1].Hidden);
    QVERIFY(!editor.action(u"mnu_S_U"_s)->isEnabled());
    QVERIFY(readFile(newPack).contains("Smiley* = \"Smiles\\wink.jpg\", 0, \";)\", \";)\"\r\n"));
    QCOMPARE(readFile(dir.filePath(u"new/Smiles/wink.jpg"_s)), readFile(theme + u"/wink.jpg"_s));

    // What the pack could not take, in one box.
    QCOMPARE(editor.messages.shown.size(), 1);
    const RecordingMessageBox::Shown &box = editor.messages.shown.first();
    QCOMPARE(box.icon, MessageBox::Icon::Information);
    QVERIFY2(box.text.startsWith(u"Пакет создан. Что из темы в него не вошло:\n\n"_s),
        qPrintable(box.text));
    QVERIFY2(box.text.contains(u"a b"_s), qPrintable(box.text));
}

void TestThemes::failedImportChangesNothing_data()
{
    QTest::addColumn<QString>("source"); // below the test folder
    QTest::addColumn<QByteArray>("bytes"); // of source
    QTest::addColumn<QString>("newPack"); // below the test folder
    QTest::addColumn<int>("number");

    QTest::newRow("broken package")
        << u"bad.zip"_s << QByteArray("PK\x03\x04") + " not a zip after all" << u"new/p.asl"_s
        << 75;
    QTest::newRow("index that does not parse")
        << u"t/theme.js"_s << QByteArray("{smileys: [") << u"new/p.asl"_s << 75;
    QTest::newRow("no theme in the folder")
        << u"t/notes.txt"_s << QByteArray("notes") << u"new/p.asl"_s << 75;
    QTest::newRow("index whose code nests 80,000 levels")
        << u"t/emoticons.xml"_s
        << "<messaging-emoticon-map><emoticon file=\"a.png\"><string>"
            + QByteArray("<b>").repeated(80000) + QByteArray("</b>").repeated(80000)
            + "</string></emoticon></messaging-emoticon-map>"
        << u"new/p.asl"_s << 75;
    QTest::newRow("a FIFO named as a package")
        << u"t/theme.zip"_s << QByteArray("<fifo>") << u"new/p.asl"_s << 75;
    QTest::newRow("a picture, not a theme")
        << u"t/smile.png"_s << readFile(fixture(u"img/smile.gif"_s)) << u"new/p.asl"_s << 75;
    QTest::newRow("the new pack's folder is missing")
        << u"t/theme.js"_s << QByteArray("{\"smileys\":[]}") << u"gone/p.asl"_s << 76;
}

void TestThemes::failureReasonInEnglishIsTheTools()
{
    QTemporaryDir dir;
    const QString packFile = writeFacesPack(dir.filePath(u"pack"_s));
    QVERIFY(writeFile(dir.filePath(u"t/theme.js"_s), "{\"smileys\":[]}"));
    Editor editor(u"" ENGLISH_LANG_INI ""_s);
    editor.openFile(packFile);
    editor.messages.shown.clear();
    editor.dialog.answer(dir.filePath(u"t/theme.js"_s));
    editor.dialog.answer(dir.filePath(u"gone/p.asl"_s));
    editor.choose(u"mnu_F_I"_s);
    QCOMPARE(editor.messages.shown.size(), 1);
    const QString text = editor.messages.shown.first().text;
    // The tool's own words, which name the folder.
    QVERIFY2(text.section(u'\n', 2).endsWith(u"gone: folder not found"_s), qPrintable(text));
}

void TestThemes::failedImportChangesNothing()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, newPack);
    QFETCH(int, number);
    QTemporaryDir dir;
    const QString packFile = writeFacesPack(dir.filePath(u"pack"_s));
    if (bytes == "<fifo>") {
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(source)).path()));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(source)).constData(), 0600), 0);
    } else {
        QVERIFY(writeFile(dir.filePath(source), bytes));
    }
    const QByteArray packBytes = readFile(packFile);
    QVERIFY(QDir().mkpath(dir.filePath(u"new"_s)));

    Editor editor;
    editor.openFile(packFile);
    typeText(editor.box(u"txt_Name"_s), u" edited"_s);
    editor.messages.shown.clear();
    editor.messages.answers = { MessageBox::Answer::Discard };
    editor.dialog.answer(dir.filePath(source));
    editor.dialog.answer(dir.filePath(newPack));
    editor.choose(u"mnu_F_I"_s);

    QCOMPARE(editor.messages.asked.size(), 1);
    QCOMPARE(editor.messages.shown.size(), 1);
    QCOMPARE(editor.messages.shown.first().icon, MessageBox::Icon::None);
    const QString text = editor.messages.shown.first().text;
    QVERIFY2(text.startsWith(u"Импорт не удался, ошибка %1:\n\n"_s.arg(number)), qPrintable(text));
    QVERIFY2(text.count(u'\n') == 2 && !text.endsWith(u'\n'), qPrintable(text));
    // Why, in the interface's words: no English phrase under the Russian lead-in.
    static const QRegularExpression english(u"[A-Za-z]+ [A-Za-z]+"_s);
    QVERIFY2(!text.section(u'\n', 2).contains(english), qPrintable(text));

    // The pack that was open stays open, its unsaved edit and its history with it; nothing
    // is written where the new pack would have gone.
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.PackFile, packFile);
    QCOMPARE(pack.Name, u"Faces edited"_s);
    QCOMPARE(editor.caption(), u"Grinwright faces.asl*"_s);
    QVERIFY(editor.action(u"mnu_S_U"_s)->isEnabled());
    QCOMPARE(namesIn(dir.filePath(u"new"_s)), QStringList());
    QCOMPARE(readFile(packFile), packBytes);
}

void TestThemes::stagingFolderLeftAloneIsShown_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>(
        "command"); // export, import, or the import of a theme without entries
    QTest::addColumn<QString>("leadIn");
    QTest::addColumn<bool>("why"); // the tool's reason after the folder

    const QString english = QStringLiteral(ENGLISH_LANG_INI);
    const QString russianLeadIn
        = u"Промежуточные папки оставлены как есть (они не наши или повреждены):"_s;
    const QString englishLeadIn
        = u"Staging folders were left as they are (not ours, or damaged):"_s;
    QTest::newRow("export") << QString() << u"export"_s << russianLeadIn << false;
    QTest::newRow("export, in English") << english << u"export"_s << englishLeadIn << true;
    QTest::newRow("import") << QString() << u"import"_s << russianLeadIn << false;
    QTest::newRow("import, in English") << english << u"import"_s << englishLeadIn << true;
    QTest::newRow("import that fails")
        << QString() << u"failing import"_s << russianLeadIn << false;
    QTest::newRow("import that fails, in English")
        << english << u"failing import"_s << englishLeadIn << true;
}

// A folder named like a staging folder of ours where the theme or the new pack goes: the
// command goes through (or fails for its own reason), the folder and what its journal names
// keep every byte, and the end of the report names it.
void TestThemes::stagingFolderLeftAloneIsShown()
{
    QFETCH(QString, langFile);
    QFETCH(QString, command);
    QFETCH(QString, leadIn);
    QFETCH(bool, why);
    const bool fails = command == u"failing import";
    QTemporaryDir dir;
    const QString packFile = writeFacesPack(dir.filePath(u"pack"_s));
    const QString out = dir.filePath(u"out"_s);
    const QString victim = dir.filePath(u"outside/victim"_s);
    const QString planted = plantStagingFolder(out, victim);
    QVERIFY(!planted.isEmpty());
    const QStringList outside = stateBelow(dir.filePath(u"outside"_s));
    const QStringList plantedState = stateBelow(planted);

    Editor editor(langFile);
    editor.openFile(packFile);
    editor.messages.shown.clear();
    if (command == u"export") {
        editor.dialog.answer(out + u"/faces.zip"_s, 0);
        editor.choose(u"mnu_F_E"_s);
        QCOMPARE(namesIn(out + u"/faces"_s),
            QStringList({ u"emoticons.xml"_s, u"smile.gif"_s, u"wink.jpg"_s }));
        QVERIFY(QFileInfo(out + u"/faces.zip"_s).size() > 0);
    } else {
        const QString theme = dir.filePath(u"themes/faces"_s);
        QVERIFY(writeFile(theme + u"/theme"_s,
            fails ? "Name=Smiles\n\n[default]\n" : "Name=Smiles\n\n[default]\nsmile.gif :) :-)\n"));
        QVERIFY(writeFile(theme + u"/smile.gif"_s, readFile(fixture(u"img/smile.gif"_s))));
        editor.dialog.answer(theme + u"/theme"_s);
        editor.dialog.answer(out + u"/smiles.asl"_s);
        editor.choose(u"mnu_F_I"_s);
        QCOMPARE(editor.window->pack().PackFile, fails ? packFile : out + u"/smiles.asl"_s);
        QCOMPARE(QFileInfo::exists(out + u"/smiles.asl"_s), !fails);
    }
    // One box, a failure only when the import failed; the folder by its name only in Russian.
    QCOMPARE(editor.messages.shown.size(), 1);
    QCOMPARE(editor.messages.shown.first().icon,
        fails ? MessageBox::Icon::None : MessageBox::Icon::Information);
    const QString text = editor.messages.shown.first().text;
    const QString folderLine = why ? planted + u": "_s + plantedReason(out, victim) : planted;
    // After what the export lost or why the import failed; a box of its own after an import
    // that lost nothing.
    QVERIFY2(!fails || text.contains(u" 380:\n\n"_s), qPrintable(text));
    if (command == u"import")
        QCOMPARE(text, leadIn + u"\n\n"_s + folderLine);
    else
        QVERIFY2(text.endsWith(u"\n\n"_s + leadIn + u'\n' + folderLine), qPrintable(text));
    QCOMPARE(stateBelow(dir.filePath(u"outside"_s)), outside);
    QCOMPARE(stateBelow(planted), plantedState);
}

QTEST_MAIN(TestThemes)
#include "tst_themes.moc"
