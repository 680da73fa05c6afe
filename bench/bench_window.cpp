// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window offscreen against a bare list view over a string model (the floor Qt sets
// for 32,767 rows), and against the same window on a pack of one or two entries.
#include "benchmain.h"
#include "frm_main.h"
#include "messageview.h"
#include "packfixtures.h"
#include "packreader.h"
#include "picturecarry.h"
#include "previewwindow.h"
#include "targetmarks.h"
#include "targetprofile.h"

#include "fixedclock.h"
#include "recordingmessagebox.h"
#include "recordingurlopener.h"
#include "scriptedfiledialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Each entry's picture exists, so that showing an entry previews a real file (as in a pack
// folder) and no message box is recorded.
struct Packs
{
    QTemporaryDir dir;
    QString largest;
    QString two;
    QString one;
    QStringList largestRows;
};

Packs &packs()
{
    static Packs p = [] {
        Packs made;
        const SmilePack largest = PackFixtures::largest();
        made.largest = made.dir.filePath(u"largest.asl"_s);
        made.two = made.dir.filePath(u"two.asl"_s);
        made.one = made.dir.filePath(u"one.asl"_s);
        if (!PackFixtures::writePack(largest, made.largest)
            || !PackFixtures::writePack(PackFixtures::firstEntries(2), made.two)
            || !PackFixtures::writePack(PackFixtures::firstEntries(1), made.one)
            || !PackFixtures::writePictures(largest, made.dir.path()))
            qFatal("cannot write the fixture packs");
        SmilePack read;
        read.PackFile = made.largest;
        made.largestRows = rowLabels(LoadPack(read).rows);
        return made;
    }();
    return p;
}

// Lets the views lay out and paint what the last step changed.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The window as a user has it: shown, with a pack opened through the Open command.
struct Editor
{
    ScriptedFileDialog dialog;
    RecordingMessageBox messages;
    RecordingUrlOpener urls;
    FixedClock clock { QDate(2024, 3, 5) };
    frm_Main window { Desktop { &dialog, &messages, &urls, &clock }, QString() };
    QListView *list = nullptr;

    explicit Editor(const QString &packFile)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window did not show");
        list = window.findChild<QListView *>(u"lst_Main"_s);
        if (!list)
            qFatal("no lst_Main");
        if (!packFile.isEmpty())
            open(packFile);
    }

    void open(const QString &packFile)
    {
        dialog.answer(packFile);
        window.openPack();
        settle();
    }

    QLineEdit *box(const QString &name) { return window.findChild<QLineEdit *>(name); }

    // A user's move of the current row, which shows that entry.
    void choose(int row)
    {
        list->setCurrentIndex(list->model()->index(row, 0));
        settle();
    }
};

// The bare view of the baselines, of the size lst_Main has in the window.
struct BareList
{
    QStringListModel model;
    QListView view;

    BareList()
    {
        Editor probe { QString() };
        view.resize(probe.list->size());
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the list did not show");
    }

    void append(const QString &text)
    {
        const int row = model.rowCount();
        model.insertRows(row, 1);
        model.setData(model.index(row), text);
        settle();
    }

    void remove(int row)
    {
        model.removeRows(row, 1);
        settle();
    }
};

bool messagesShown(benchmark::State &state, const Editor &editor)
{
    if (editor.messages.shown.isEmpty())
        return false;
    const std::string text
        = "a message was shown: " + editor.messages.texts().first().toStdString();
    state.SkipWithError(text.c_str());
    return true;
}

void open(benchmark::State &state)
{
    Editor editor { QString() };
    for (auto _ : state)
        editor.open(packs().largest);
    if (editor.list->model()->rowCount() != SmilePack::MaxCount
        || editor.box(u"txt_Smile0"_s)->text() != u"faces\\smile_00000.gif")
        state.SkipWithError("entry 0 of the largest pack is not shown");
    messagesShown(state, editor);
}

void openBaseline(benchmark::State &state)
{
    BareList bare;
    SmilePack pack;
    pack.PackFile = packs().largest;
    for (auto _ : state) {
        // The reader keeps each row as its count and PasteSmile; a string list model needs
        // the labels spelled out, as a fresh Open would make them.
        bare.model.setStringList(rowLabels(LoadPack(pack).rows));
        settle();
    }
    if (bare.model.rowCount() != SmilePack::MaxCount)
        state.SkipWithError("the baseline list is not full");
}

void add(benchmark::State &state)
{
    Editor editor { packs().largest };
    // A full pack takes no more entries: make room for the one that is added.
    editor.choose(SmilePack::MaxCount - 1);
    editor.window.deleteSmile();
    settle();
    for (auto _ : state) {
        editor.window.addSmile();
        settle();
        state.PauseTiming();
        editor.window.deleteSmile();
        settle();
        state.ResumeTiming();
    }
    if (editor.window.pack().Count != SmilePack::MaxCount - 1)
        state.SkipWithError("Add and Delete did not keep the count");
    messagesShown(state, editor);
}

void addBaseline(benchmark::State &state)
{
    BareList bare;
    bare.model.setStringList(packs().largestRows.mid(0, SmilePack::MaxCount - 1));
    settle();
    const QString label = rowLabel(SmilePack::MaxCount, u"=)");
    for (auto _ : state) {
        bare.append(label);
        state.PauseTiming();
        bare.remove(bare.model.rowCount() - 1);
        state.ResumeTiming();
    }
}

void remove(benchmark::State &state)
{
    Editor editor { packs().largest };
    const int middle = SmilePack::MaxCount / 2;
    for (auto _ : state) {
        state.PauseTiming();
        editor.choose(middle);
        state.ResumeTiming();
        editor.window.deleteSmile();
        settle();
        state.PauseTiming();
        editor.window.addSmile();
        settle();
        state.ResumeTiming();
    }
    if (editor.window.pack().Count != SmilePack::MaxCount)
        state.SkipWithError("Delete and Add did not keep the count");
    messagesShown(state, editor);
}

void removeBaseline(benchmark::State &state)
{
    BareList bare;
    bare.model.setStringList(packs().largestRows);
    settle();
    const int middle = SmilePack::MaxCount / 2;
    const QString label = rowLabel(SmilePack::MaxCount, u"=)");
    for (auto _ : state) {
        bare.remove(middle);
        state.PauseTiming();
        bare.append(label);
        state.ResumeTiming();
    }
}

// Down and Up in turn from the middle row (row 0 on the small pack), as a user walks the list.
void select(benchmark::State &state, const QString *packFile)
{
    Editor editor { *packFile };
    const int start = editor.list->model()->rowCount() > 2 ? SmilePack::MaxCount / 2 : 0;
    editor.choose(start);
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(editor.list, down ? Qt::Key_Down : Qt::Key_Up);
        settle();
        down = !down;
    }
    const int row = editor.window.pack().SelIndex;
    if (row != start && row != start + 1)
        state.SkipWithError("the keys did not move the current entry");
    messagesShown(state, editor);
}

// The code the preview's message ends in: the last code of the entry typed into, with the
// character typed, so that the message shows whether the preview followed the key.
QString typedCode(const QString &smiles)
{
    return smiles.section(u' ', -1) + u'x';
}

// One character typed into the Smiles box of the current entry; the next iteration starts
// from the same text again. With the preview open, its message holds the code being typed.
void type(benchmark::State &state, const QString *packFile, bool withPreview)
{
    Editor editor { *packFile };
    const int row = editor.list->model()->rowCount() > 1 ? SmilePack::MaxCount / 2 : 0;
    editor.choose(row);
    QLineEdit *const box = editor.box(u"txt_Smile2"_s);
    const QString before = editor.window.pack().Items.at(row).Smiles;
    MessageView *message = nullptr;
    if (withPreview) {
        editor.window.showPreview();
        auto *preview = editor.window.findChild<PreviewWindow *>();
        if (!preview || !QTest::qWaitForWindowExposed(preview))
            qFatal("the preview did not show");
        preview->findChild<QLineEdit *>(u"txt_Message"_s)->setText(typedCode(before));
        message = preview->findChild<MessageView *>();
        settle();
        // The preview's work may finish after it shows; the keys are typed once it has.
        if (!QTest::qWaitFor([&] { return message->parts().size() == 2; }, 5000))
            qFatal("the preview did not render its message");
        editor.window.activateWindow();
    }
    box->setFocus();
    box->end(false);
    const auto followed = [&] {
        const QList<MessagePart> parts = message->parts();
        return parts.size() == 1 && parts[0].entry == row;
    };
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_X);
        settle();
        state.PauseTiming();
        if (editor.window.pack().Items.at(row).Smiles != before + u'x')
            state.SkipWithError("the typed character did not reach the entry");
        if (message && !followed())
            state.SkipWithError("the preview did not follow the typed character");
        QTest::keyClick(box, Qt::Key_Backspace);
        settle();
        if (message && followed())
            state.SkipWithError("the preview did not follow the erased character");
        state.ResumeTiming();
    }
    messagesShown(state, editor);
}

// The servers most packs go to, checked for in the window.
QList<const TargetProfile *> someTargets()
{
    return { targetProfile("mastodon"_L1), targetProfile("mattermost"_L1) };
}

// The window's marks for those servers, waited for until they are shown the first time.
TargetMarks &marksShownFor(Editor &editor)
{
    TargetMarks &marks = editor.window.targetMarks();
    QSignalSpy shown(&marks, &TargetMarks::marksChanged);
    marks.setTargets(someTargets());
    if (!shown.wait(30000))
        qFatal("the marks did not come");
    return marks;
}

// One character typed with the list marking what two servers refuse: what the window's thread
// does for a key, the check itself waiting until the typing stops.
void typeMarked(benchmark::State &state)
{
    Editor editor { packs().largest };
    marksShownFor(editor);
    const int row = SmilePack::MaxCount / 2;
    editor.choose(row);
    QLineEdit *const box = editor.box(u"txt_Smile2"_s);
    box->setFocus();
    box->end(false);
    for (auto _ : state) {
        QTest::keyClick(box, Qt::Key_X);
        settle();
        state.PauseTiming();
        QTest::keyClick(box, Qt::Key_Backspace);
        settle();
        state.ResumeTiming();
    }
    messagesShown(state, editor);
}

// From one edit to the marks of the whole pack shown, for two servers: the wait after the
// last key, the check off the window's thread, and the list told.
void marksShown(benchmark::State &state)
{
    Editor editor { packs().largest };
    QSignalSpy shown(&marksShownFor(editor), &TargetMarks::marksChanged);
    editor.choose(SmilePack::MaxCount / 2);
    QLineEdit *const box = editor.box(u"txt_Smile2"_s);
    bool typed = false;
    for (auto _ : state) {
        shown.clear();
        QTest::keyClick(box, typed ? Qt::Key_Backspace : Qt::Key_X);
        typed = !typed;
        if (!shown.wait(30000))
            state.SkipWithError("the marks did not follow the edit");
        settle();
    }
}

// Save As of the largest pack into an empty folder: which of its 32,767 pictures the new folder
// would not find, asked before the question is shown.
void leftBehind(benchmark::State &state)
{
    SmilePack pack = packFor(packs().largest);
    LoadPack(pack);
    QTemporaryDir elsewhere;
    qsizetype left = 0;
    for (auto _ : state)
        left = picturesLeftBehind(pack, elsewhere.path() + u'/').files.size();
    if (left != pack.Count)
        state.SkipWithError("not every picture was found left behind");
}

// Listing the pictures' folder once, as a walk over the pack's pictures needs at the least.
void leftBehindBaseline(benchmark::State &state)
{
    const QDir pictures(packs().dir.filePath(u"faces"_s));
    qsizetype listed = 0;
    for (auto _ : state)
        listed = pictures.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size();
    if (listed != SmilePack::MaxCount)
        state.SkipWithError("the listing did not see every picture");
}

void registerAll()
{
    const auto ms = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    ms(benchmark::RegisterBenchmark("Open/largest", open));
    ms(benchmark::RegisterBenchmark("Open_baseline/largest", openBaseline));
    ms(benchmark::RegisterBenchmark("Add/largest", add));
    ms(benchmark::RegisterBenchmark("Add_baseline/largest", addBaseline));
    ms(benchmark::RegisterBenchmark("Delete/largest", remove));
    ms(benchmark::RegisterBenchmark("Delete_baseline/largest", removeBaseline));
    ms(benchmark::RegisterBenchmark("Select/largest", select, &packs().largest));
    ms(benchmark::RegisterBenchmark("Select/two_entries", select, &packs().two));
    ms(benchmark::RegisterBenchmark("Type/largest", type, &packs().largest, false));
    ms(benchmark::RegisterBenchmark("Type/one_entry", type, &packs().one, false));
    ms(benchmark::RegisterBenchmark("TypePreview/largest", type, &packs().largest, true));
    ms(benchmark::RegisterBenchmark("TypeMarked/largest", typeMarked));
    ms(benchmark::RegisterBenchmark("MarksShown/largest", marksShown));
    ms(benchmark::RegisterBenchmark("LeftBehind/largest", leftBehind));
    ms(benchmark::RegisterBenchmark("LeftBehind_baseline/largest", leftBehindBaseline));
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, registerAll, BenchWindows::Offscreen);
}
