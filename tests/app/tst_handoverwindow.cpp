// SPDX-License-Identifier: GPL-3.0-or-later
// The running editor as it takes hand-overs: its real socket, its real message boxes, and later
// starts calling from threads of their own, in time, late, or cut off half-way, while the window
// waits in a box or not.
#include "editorsession.h"
#include "fixedclock.h"
#include "handovermessage.h"
#include "qtmessagebox.h"
#include "qtsingleinstance.h"
#include "recordingurlopener.h"
#include "scriptedfiledialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Only how long a wait may take before it counts as failed: every wait ends on its event.
constexpr int Patience = 60000;

// One later start, as "kind pack": "taken" is the editor's own start, which waits for the answer
// and confirms; "late" leaves before the answer, as a start that gave up; "half" leaves in the
// middle of the name; "unconfirmed" takes the answer and leaves without a word. True when the
// call went as its kind should.
bool call(const QString &folder, const QString &what)
{
    const QString kind = what.section(u' ', 0, 0);
    const QString pack = what.section(u' ', 1);
    if (kind == u"taken") {
        QtSingleInstance start(folder);
        return !start.claim(pack) && start.refusal().isEmpty();
    }
    QLocalSocket socket;
    socket.connectToServer(QDir(folder).filePath(u"instance"_s));
    if (!socket.waitForConnected(5000))
        return false;
    QByteArray message = HandOverMessage::encode(pack).value_or(QByteArray());
    if (kind == u"half")
        message.chop(message.size() / 2);
    socket.write(message);
    if (!socket.waitForBytesWritten(5000))
        return false;
    if (kind == u"unconfirmed")
        return socket.waitForReadyRead(5000) && socket.readAll() == HandOverMessage::Answer;
    return kind == u"late" || kind == u"half";
}

struct Running
{
    Running()
        : instance(root.filePath(u"grinwright"_s))
        , session(Desktop { &dialog, &messages, &urls, &clock }, &instance,
              root.filePath(u"Lang.ini"_s))
    {
        const QByteArray entry = "Name = \"Test\"\r\nSmiley = \"\", 0, \":)\", \":)\"\r\n";
        for (const QString &name : { u"a.asl"_s, u"b.asl"_s, u"c.asl"_s, u"late.asl"_s }) {
            QFile pack(path(name));
            if (pack.open(QIODevice::WriteOnly))
                pack.write(entry);
        }
        QFile missing(path(u"missing.asl"_s));
        if (missing.open(QIODevice::WriteOnly))
            missing.write("Name = \"Test\"\r\nSmiley = \"gone.gif\", 0, \":)\", \":)\"\r\n");
        QDir(root.path()).mkdir(u"out"_s);
        QObject::connect(&window(), &QWidget::windowTitleChanged, &window(),
            [this](const QString &title) { titles.append(QString(title).remove(u"[*]"_s)); });
    }

    QString path(const QString &name) const { return root.filePath(name); }
    frm_Main &window() { return session.window(); }
    QString title()
    {
        window().winId();
        return window().windowHandle()->title();
    }

    // The later starts all at once, each from a thread of its own, while the editor goes on;
    // for each, whether its call went as its kind should.
    QList<int> run(const QStringList &calls)
    {
        std::vector<int> results(calls.size(), 0);
        std::atomic<int> done = 0;
        std::vector<std::thread> threads;
        const QString folder = path(u"grinwright"_s);
        for (qsizetype i = 0; i < calls.size(); ++i) {
            const QString what
                = calls.at(i).section(u' ', 0, 0) + u' ' + path(calls.at(i).section(u' ', 1));
            threads.emplace_back([&results, &done, folder, what, i] {
                results[i] = call(folder, what);
                ++done;
            });
        }
        // Each call ends within its own time-outs.
        while (done != int(calls.size()))
            QTest::qWait(5);
        for (std::thread &thread : threads)
            thread.join();
        return QList<int>(results.begin(), results.end());
    }

    QTemporaryDir root;
    ScriptedFileDialog dialog;
    QtMessageBox messages;
    RecordingUrlOpener urls;
    FixedClock clock { QDate(2007, 3, 5) };
    QtSingleInstance instance;
    EditorSession session;
    QStringList titles;
};

} // namespace

class TestHandOverWindow : public QObject
{
    Q_OBJECT

private slots:
    void handOvers_data();
    void handOvers();
};

void TestHandOverWindow::handOvers_data()
{
    // What opens the box: nothing, a hand-over onto unsaved edits (the question), a hand-over of
    // a pack whose first picture is missing, or the user's export (its report).
    QTest::addColumn<QString>("box");
    // The later starts at once: with no box, alone; else while the box is open.
    QTest::addColumn<QStringList>("calls");
    // The packs that may be open at the end.
    QTest::addColumn<QStringList>("finals");
    // The box is answered before the calls: they come while its command has yet to go on.
    QTest::addColumn<bool>("answerFirst");

    const QString late = u"late late.asl"_s;
    const QString taken = u"taken c.asl"_s;
    QTest::newRow("late: never opened")
        << QString() << QStringList { late, late, taken } << QStringList { u"c.asl"_s } << false;
    QTest::newRow("late twice, one a pack whose picture is missing: no box")
        << QString() << QStringList { late, u"late missing.asl"_s, taken }
        << QStringList { u"c.asl"_s } << false;
    QTest::newRow("dropped half-way: never opened")
        << QString() << QStringList { u"half late.asl"_s, u"unconfirmed late.asl"_s, taken }
        << QStringList { u"c.asl"_s } << false;
    QTest::newRow("several taken at once: one of them")
        << QString() << QStringList { u"taken b.asl"_s, taken, late }
        << QStringList { u"b.asl"_s, u"c.asl"_s } << false;
    QTest::newRow("during the unsaved question")
        << u"unsaved"_s << QStringList { taken, late, u"half late.asl"_s }
        << QStringList { u"c.asl"_s } << false;
    QTest::newRow("during the missing picture")
        << u"missing"_s << QStringList { taken, late, u"unconfirmed late.asl"_s }
        << QStringList { u"c.asl"_s } << false;
    QTest::newRow("during the export report")
        << u"export"_s << QStringList { taken, late } << QStringList { u"c.asl"_s } << false;
    QTest::newRow("several during the missing picture: one of them")
        << u"missing"_s << QStringList { u"taken b.asl"_s, taken, late }
        << QStringList { u"b.asl"_s, u"c.asl"_s } << false;
    QTest::newRow("as the unsaved question closes, before its command goes on")
        << u"unsaved"_s << QStringList { taken } << QStringList { u"c.asl"_s } << true;
}

void TestHandOverWindow::handOvers()
{
    QFETCH(QString, box);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, finals);
    QFETCH(bool, answerFirst);

    Running r;
    QVERIFY(r.instance.claim(QString()));
    r.session.start(r.path(u"a.asl"_s));
    QTRY_COMPARE_WITH_TIMEOUT(r.title(), u"Grinwright a.asl"_s, Patience);

    const QSignalSpy handedOver(&r.instance, &SingleInstance::fileHandedOver);
    // Each box, as it opens: the later starts call while the first waits, and Return answers
    // each.
    QStringList boxes;
    QList<int> results;
    QString titleAsItOpened;
    QString titleAsItClosed;
    bool stillModal = false;
    bool arrived = false;
    const auto answerBoxes = [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || shown->property("seen").toBool())
            return;
        shown->setProperty("seen", true);
        boxes.append(shown->text());
        if (answerFirst)
            QTest::keyClick(shown, Qt::Key_Return);
        if (boxes.size() == 1 && !box.isEmpty()) {
            titleAsItOpened = r.title();
            results = r.run(calls);
            // The editor has had every file its own starts handed over, not only answered them.
            const qsizetype taken = calls.filter(QRegularExpression(u"^taken "_s)).size();
            arrived = QTest::qWaitFor([&] { return handedOver.size() >= taken; }, Patience);
            titleAsItClosed = r.title();
            stillModal = QApplication::activeModalWidget() == shown;
        }
        if (!answerFirst)
            QTest::keyClick(shown, Qt::Key_Return);
    };
    // Two watches: a timer does not fire again while its slot runs, and one waits in the first
    // box while a box opened meanwhile wants its answer too.
    QTimer watches[2];
    for (QTimer &watch : watches) {
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, answerBoxes);
        watch.start();
    }

    if (box.isEmpty()) {
        results = r.run(calls);
    } else if (box == u"unsaved") {
        QTest::keyClicks(r.window().findChild<QLineEdit *>(u"txt_Name"_s), u"x"_s);
        QCOMPARE(r.run({ u"taken b.asl"_s }), QList<int> { 1 });
    } else if (box == u"missing") {
        QCOMPARE(r.run({ u"taken missing.asl"_s }), QList<int> { 1 });
    } else {
        r.dialog.answer(r.path(u"out/a.zip"_s), 0);
        QAction *exportTheme = r.window().findChild<QAction *>(u"mnu_F_E"_s);
        QMetaObject::invokeMethod(exportTheme, &QAction::trigger, Qt::QueuedConnection);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        results.size() == calls.size() && !QApplication::activeModalWidget(), Patience);

    // Each later start's call went as it should: the editor's own were answered.
    QCOMPARE(results, QList<int>(calls.size(), 1));
    if (!box.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        QVERIFY(arrived);
        QCOMPARE(stillModal, !answerFirst);
        // Nothing opened under the box, nor before its command went on.
        QCOMPARE(titleAsItClosed, titleAsItOpened);
    } else {
        QCOMPARE(boxes, QStringList());
    }
    // What was taken while the box was open opens once it has closed; what was not, never.
    QTRY_VERIFY_WITH_TIMEOUT(finals.contains(r.title().section(u' ', 1)), Patience);
    const QString seen = r.titles.join(u", "_s);
    QVERIFY2(!r.titles.contains(u"Grinwright late.asl"_s), qPrintable(seen));
    if (box != u"missing")
        QVERIFY2(!r.titles.contains(u"Grinwright missing.asl"_s), qPrintable(seen));
}

QTEST_MAIN(TestHandOverWindow)
#include "tst_handoverwindow.moc"
