// SPDX-License-Identifier: GPL-3.0-or-later
// Every window speaks the interface's one language: the English Lang.ini leaves no Russian
// text, the built-in Russian interface no English phrase.
#include "editorfixture.h"

#include "conflictlist.h"
#include "findbar.h"
#include "previewwindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The two filters the pack's and the picture's dialogs keep, in every language.
const QStringList FixedFilters = { u"Файл смайла (*.asl)"_s, u"Файл картини (*.gif)"_s };

// A pack whose every feature has something to say: a missing picture, conflicts, a hidden
// entry, pictures nobody names, and losses in an export.
struct Scene
{
    Scene()
    {
        const QByteArray gif = readFile(QStringLiteral(EDITOR_FIXTURES "/img/smile.gif"));
        ok = writeFile(dir.filePath(u"smile.gif"_s), gif)
            && writeFile(dir.filePath(u"unused.gif"_s), gif)
            && writeFile(pack(),
                "Name = \"P\"\r\nAuthor = \"A\"\r\nDate = \"x\"\r\nVersion = \"1 0\"\r\n"
                "SelectionSize = 25,25\r\nButtonSmiley = \":none:\"\r\n"
                "Smiley = \"smile.gif\", 2, \":) :)\", \":(\"\r\n"
                "Smiley* = \"missing.gif\", 0, \":)\", \":)\"\r\n"
                "Smiley = \"\", 0, \"\", \"\"\r\n");
    }
    QString pack() const { return dir.filePath(u"p.asl"_s); }

    QTemporaryDir dir;
    bool ok = false;
};

// Every text a person can see or hear in window and the windows it owns.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts;
    QList<const QWidget *> widgets { window };
    for (const QWidget *w : window->findChildren<QWidget *>())
        widgets.append(w);
    for (const QWidget *w : widgets) {
        if (w->isWindow())
            texts << w->windowTitle();
        texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (const auto *label = qobject_cast<const QLabel *>(w))
            texts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            texts << button->text();
        if (const auto *box = qobject_cast<const QLineEdit *>(w))
            texts << box->placeholderText();
        if (const auto *list = qobject_cast<const ConflictList *>(w)) {
            for (int r = 0; r < list->rowCount(); ++r)
                texts << list->text(r);
        }
        if (const auto *menu = qobject_cast<const QMenu *>(w))
            texts << menu->title();
    }
    for (const QAction *action : window->findChildren<QAction *>())
        texts << action->text();
    texts.removeAll(QString());
    return texts;
}

// Runs every window and message over the scene; returns what was shown.
QStringList everythingShown(const QString &langFile)
{
    Scene scene;
    if (!scene.ok)
        qFatal("cannot write the scene");
    Editor editor(langFile);
    editor.openFile(scene.pack());
    // The hidden entry's picture is missing: its message.
    editor.list()->setCurrentIndex(editor.list()->model()->index(1, 0));

    editor.window->showPreview();
    auto *preview = editor.window->findChild<PreviewWindow *>();
    typeText(preview->findChild<QLineEdit *>(u"txt_Message"_s), u"a :) b"_s);

    editor.choose(u"mnu_S_F"_s);
    typeText(editor.find<FindBar>(u"bar_Find"_s)->box(), u"zebra"_s);
    editor.choose(u"mnu_S_N"_s);
    editor.dialog.answerMany({});
    editor.choose(u"mnu_S_P"_s);
    editor.dialog.cancel();
    editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
    editor.dialog.answer(scene.dir.filePath(u"out/theme.zip"_s), 3); // Psi: the most losses
    QDir().mkpath(scene.dir.filePath(u"out"_s));
    editor.choose(u"mnu_F_E"_s);
    editor.dialog.cancel();
    editor.choose(u"mnu_F_I"_s);

    QStringList texts = shownTexts(editor.window.get());
    texts += editor.messages.texts();
    for (const ScriptedFileDialog::Shown &shown : editor.dialog.shown) {
        texts.append(shown.look.title);
        for (const QString &filter : shown.filters) {
            if (!FixedFilters.contains(filter))
                texts.append(filter);
        }
    }
    // The scene must reach what it means to: a line of each kind of window.
    if (editor.messages.shown.size() < 2 || preview->findChild<ConflictList *>()->rowCount() < 3)
        qFatal("the scene showed too little: %s", qPrintable(texts.join(u" | "_s)));
    return texts;
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void englishFileLeavesNoRussian();
    void russianInterfaceHasNoEnglishPhrase();
    void langFileRelabelsThePreview();
};

void TestLanguages::englishFileLeavesNoRussian()
{
    const QRegularExpression cyrillic(u"[\\x{0400}-\\x{04FF}«»]"_s);
    const QStringList texts = everythingShown(QStringLiteral(ENGLISH_LANG_INI));
    for (const QString &text : texts)
        QVERIFY2(!text.contains(cyrillic), qPrintable(text));
}

void TestLanguages::russianInterfaceHasNoEnglishPhrase()
{
    // Two English words in a row make a phrase; single names of fields, formats and files
    // ("Value", "psi:", "p.asl") and the row labels' "Smile №" are no phrase.
    const QRegularExpression phrase(u"\\b[A-Za-z]{2,} [A-Za-z]{2,}\\b"_s);
    // A filter's patterns are file names.
    const QRegularExpression patterns(u"\\([^)]*\\.[^)]*\\)"_s);
    const QStringList texts = everythingShown(QString());
    for (QString text : texts) {
        text.remove(u"Grinwright"_s);
        text.remove(patterns);
        QVERIFY2(!text.contains(phrase), qPrintable(text));
    }
}

void TestLanguages::langFileRelabelsThePreview()
{
    QTemporaryDir dir;
    const QString langFile = dir.filePath(u"Lang.ini"_s);
    const QByteArray english = readFile(QStringLiteral(ENGLISH_LANG_INI));
    QVERIFY(english.contains("\nButton=Button:\n") && english.contains("\nTitle=Preview - %1\n"));
    QVERIFY(writeFile(langFile,
        QByteArray(english)
            .replace("\nButton=Button:\n", "\nButton=Knopf:\n")
            .replace("\nTitle=Preview - %1\n", "\nTitle=Vorschau %1\n")));
    Scene scene;
    QVERIFY(scene.ok);
    Editor editor(langFile);
    editor.openFile(scene.pack());
    editor.window->showPreview();
    auto *preview = editor.window->findChild<PreviewWindow *>();
    QCOMPARE(preview->windowTitle(), u"Vorschau p.asl"_s);
    QVERIFY(shownTexts(preview).contains(u"Knopf:"_s));
    QVERIFY(shownTexts(preview).contains(u"Message:"_s));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
