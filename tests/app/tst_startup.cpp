// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's start: its arguments, the packs later starts hand over or the user drops on the
// window, and Qt's own texts in the interface's language.
#include "commandline.h"
#include "editorsession.h"
#include "fakesingleinstance.h"
#include "fixedclock.h"
#include "recordingmessagebox.h"
#include "recordingurlopener.h"
#include "scriptedfiledialog.h"
#include "stocktranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Patience = 20000;

struct Session
{
    explicit Session(const QString &langFile = QString())
        : session(Desktop { &dialog, &messages, &urls, &clock }, &instance,
            langFile.isEmpty() ? folder.filePath(u"Lang.ini"_s) : langFile)
    {
        for (const QString &name : { u"a.asl"_s, u"b.ASL"_s, u"c.txt"_s }) {
            QFile pack(path(name));
            if (pack.open(QIODevice::WriteOnly))
                pack.write("Name = \"Test\"\r\nSmiley = \"\", 0, \":)\", \":)\"\r\n");
        }
    }

    QString path(const QString &name) const { return folder.filePath(name); }
    frm_Main &window() { return session.window(); }
    // As the window system shows it, without the title's unsaved-mark placeholder.
    QString title()
    {
        window().winId();
        return window().windowHandle()->title();
    }
    bool packOpen() { return window().findChild<QAction *>(u"mnu_F_S"_s)->isEnabled(); }

    QTemporaryDir folder;
    ScriptedFileDialog dialog;
    RecordingMessageBox messages;
    RecordingUrlOpener urls;
    FixedClock clock { QDate(2007, 3, 5) };
    FakeSingleInstance instance { false };
    EditorSession session;
};

// Drags data over target and lets it go; true when the drop was taken.
bool drop(QWidget *target, const QList<QUrl> &urls)
{
    // File managers offer the names as text too, which a text box would take.
    QMimeData data;
    data.setUrls(urls);
    QStringList names;
    for (const QUrl &url : urls)
        names.append(url.toString());
    data.setText(names.join(u'\n'));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void readCommandLine_data();
    void readCommandLine();
    void packNamedAtStart_data();
    void packNamedAtStart();
    void handedOverPackWaitsForAnOpenDialog();
    void droppedFile_data();
    void droppedFile();
    void stockTexts_data();
    void stockTexts();
};

void TestStartup::readCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("packFile");

    const auto edit = int(CommandLine::Action::Edit);
    const auto fail = int(CommandLine::Action::Fail);
    const QString cwd = QDir::currentPath();
    QTest::newRow("nothing") << QStringList() << edit << QString();
    QTest::newRow("relative pack") << QStringList { u"std.asl"_s } << edit << cwd + u"/std.asl"_s;
    QTest::newRow("full path kept") << QStringList { u"/p/s.asl"_s } << edit << u"/p/s.asl"_s;
    QTest::newRow("several packs: the first")
        << QStringList { u"/p/1.asl"_s, u"/p/2.asl"_s } << edit << u"/p/1.asl"_s;
    QTest::newRow("--help") << QStringList { u"--help"_s } << int(CommandLine::Action::ShowHelp)
                            << QString();
    QTest::newRow("-v") << QStringList { u"-v"_s } << int(CommandLine::Action::ShowVersion)
                        << QString();
    // Before QApplication has taken its own options out, help is still found.
    QTest::newRow("help behind Qt's options")
        << QStringList { u"-platform"_s, u"offscreen"_s, u"-h"_s }
        << int(CommandLine::Action::ShowHelp) << QString();
    // QApplication takes its own options out; read before it, they are passed over alike.
    QTest::newRow("Qt's options and their values passed over") << QStringList { u"-platform"_s,
        u"offscreen"_s, u"--style"_s, u"fusion"_s, u"-stylesheet=a.qss"_s, u"-reverse"_s,
        u"-qwindowtitle"_s, u"T"_s, u"/p/s.asl"_s } << edit << u"/p/s.asl"_s;
    QTest::newRow("a form of Qt's option Qt does not read")
        << QStringList { u"-platform=offscreen"_s } << fail << QString();
    QTest::newRow("unknown option") << QStringList { u"--bogus"_s } << fail << QString();
    QTest::newRow("unknown option behind Qt's")
        << QStringList { u"-platform"_s, u"offscreen"_s, u"--bogus"_s } << fail << QString();
    QTest::newRow("empty name") << QStringList { QString() } << fail << QString();
    QTest::newRow("name too long")
        << QStringList { u'/' + QString(5000, u'a') + u".asl"_s } << fail << QString();
}

void TestStartup::readCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, packFile);

    const CommandLine line = ::readCommandLine(QStringList { u"grinwright"_s } + arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.packFile, packFile);
    QCOMPARE(line.error.isEmpty(), action != int(CommandLine::Action::Fail));
}

void TestStartup::packNamedAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("title");

    QTest::newRow("readable pack") << u"a.asl"_s << QStringList() << u"Grinwright a.asl"_s;
    // As Open: the number alone, and the window stays without a pack.
    QTest::newRow("missing file") << u"missing.asl"_s << QStringList { u"53"_s } << u"Grinwright"_s;
    QTest::newRow("a folder") << QString() << QStringList { u"75"_s } << u"Grinwright"_s;
}

void TestStartup::packNamedAtStart()
{
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QFETCH(QString, title);

    Session s;
    s.session.start(s.path(name));
    QVERIFY(s.window().isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(s.messages.texts().size() + int(s.packOpen()), 1, Patience);
    QCOMPARE(s.messages.texts(), messages);
    QCOMPARE(s.title(), title);
    QCOMPARE(s.packOpen(), messages.isEmpty());
}

void TestStartup::handedOverPackWaitsForAnOpenDialog()
{
    Session s;
    s.session.start(s.path(u"a.asl"_s));
    QTRY_COMPARE_WITH_TIMEOUT(s.title(), u"Grinwright a.asl"_s, Patience);

    // A command waits in a modal dialog: the pack must not change under it.
    QDialog modal(&s.window());
    modal.setModal(true);
    modal.show();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == &modal, Patience);
    s.instance.handOver(s.path(u"b.ASL"_s));
    QTest::qWait(300);
    QCOMPARE(s.title(), u"Grinwright a.asl"_s);

    modal.close();
    QTRY_COMPARE_WITH_TIMEOUT(s.title(), u"Grinwright b.ASL"_s, Patience);
    QCOMPARE(s.messages.texts(), QStringList());
}

void TestStartup::droppedFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("opens");

    QTest::newRow("one pack") << u"frm_Main"_s << QStringList { u"a.asl"_s } << true;
    QTest::newRow("suffix in other case") << u"frm_Main"_s << QStringList { u"b.ASL"_s } << true;
    QTest::newRow("on a box, not typed into it")
        << u"txt_Smile2"_s << QStringList { u"b.ASL"_s } << true;
    QTest::newRow("two packs") << u"frm_Main"_s << QStringList { u"a.asl"_s, u"b.ASL"_s } << false;
    QTest::newRow("not a pack") << u"frm_Main"_s << QStringList { u"c.txt"_s } << false;
    QTest::newRow("not a local file")
        << u"frm_Main"_s << QStringList { u"https://x/a.asl"_s } << false;
}

void TestStartup::droppedFile()
{
    QFETCH(QString, target);
    QFETCH(QStringList, names);
    QFETCH(bool, opens);

    Session s;
    s.session.start(QString());
    // Drops onto the boxes only reach them with a pack open.
    s.window().openPackFile(s.path(u"a.asl"_s));
    QCOMPARE(s.title(), u"Grinwright a.asl"_s);
    QWidget *widget
        = target == u"frm_Main"_s ? &s.window() : s.window().findChild<QWidget *>(target);
    QVERIFY(widget);
    const QString textBefore = s.window().findChild<QLineEdit *>(u"txt_Smile2"_s)->text();

    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(name.contains(u':') ? QUrl(name) : QUrl::fromLocalFile(s.path(name)));
    QCOMPARE(drop(widget, urls), opens);
    QCOMPARE(s.title(), opens ? u"Grinwright "_s + names.constFirst() : u"Grinwright a.asl"_s);
    QCOMPARE(s.window().findChild<QLineEdit *>(u"txt_Smile2"_s)->text(), textBefore);
}

void TestStartup::stockTexts_data()
{
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("undo");

    QTest::newRow("Russian interface: no Lang.ini")
        << QString() << u"Отмена"_s << u"&Отменить действие"_s;
    QTest::newRow("English Lang.ini")
        << QStringLiteral(GRINWRIGHT_ENGLISH_LANG_INI) << u"Cancel"_s << u"&Undo"_s;
}

void TestStartup::stockTexts()
{
    QFETCH(QString, langFile);
    QFETCH(QString, cancel);
    QFETCH(QString, undo);

    Session s(langFile);
    const std::unique_ptr<QTranslator> translator(
        installStockTranslations(qApp, s.window().fileMenuCaption()));
    QCOMPARE(bool(translator), langFile.isEmpty());

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    // The text boxes' own context menu.
    const std::unique_ptr<QMenu> menu(
        s.window().findChild<QLineEdit *>(u"txt_Name"_s)->createStandardContextMenu());
    QCOMPARE(menu->actions().constFirst()->text().section(u'\t', 0, 0), undo);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
