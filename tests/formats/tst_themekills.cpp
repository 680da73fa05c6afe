// SPDX-License-Identifier: GPL-3.0-or-later
// Import and export killed at many moments: once a later run has staged in the same folder, the
// folder holds either its old state or the complete new one, and nothing of the killed run.
#include "folderstate.h"
#include "formatregistry.h"
#include "formatstestdata.h"
#include "packreader.h"
#include "staging.h"
#include "themeexport.h"
#include "themeimport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Pictures = 120;
// Its members carry the time they were written: a package is compared by its name alone.
const QStringList Packages { u".zip"_s };

QByteArray pictureBytes(int i)
{
    // Distinct pictures: the same PNG with its own bytes past the end.
    return fileBytes(QStringLiteral(PICTURES) + u"/smile.png"_s)
        + QByteArray::number(i).repeated(200);
}

// The case's files in root: a pack of many pictures, an older pack with pictures of its own, and
// for an import the theme exported from the pack.
void makeCase(const QString &root, const QString &kind)
{
    QByteArray pack = "Name = \"Faces\"\r\n";
    for (int i = 0; i < Pictures; ++i) {
        QVERIFY(writeBytes(root + u"/pack/p%1.png"_s.arg(i), pictureBytes(i)));
        pack += "Smiley = \"p" + QByteArray::number(i) + ".png\", 0, \":" + QByteArray::number(i)
            + ":\", \":" + QByteArray::number(i) + ":\"\r\n";
    }
    QVERIFY(writeBytes(root + u"/pack/faces.asl"_s, pack));
    QVERIFY(writeBytes(root + u"/out/old.asl"_s,
        "Name = \"Old\"\r\nSmiley = \"Faces\\a.png\", 0, \":)\", \":)\"\r\n"));
    QVERIFY(writeBytes(root + u"/out/Faces/a.png"_s, pictureBytes(-1)));
    if (kind.startsWith(u"export into an older theme")) {
        QVERIFY(writeBytes(root + u"/theme/emoticons.xml"_s, "old"));
        QVERIFY(writeBytes(root + u"/theme/p1.png"_s, "old picture"));
        QVERIFY(writeBytes(root + u"/theme/mine.txt"_s, "not the theme's"));
    }
    if (kind.startsWith(u"import")) {
        SmilePack source;
        source.PackFile = root + u"/pack/faces.asl"_s;
        source.PackDir = root + u"/pack/"_s;
        QVERIFY(!LoadPack(source).error);
        QVERIFY(
            !exportPack(source, *themeFormat(u"kde"), root + u"/Faces"_s, kind.contains(u"package"))
                 .error);
        if (kind.contains(u"package"))
            QVERIFY(QDir(root + u"/Faces"_s).removeRecursively());
    }
}

// The run a case kills, in the child.
bool runCase(const QString &root, const QString &kind)
{
    if (kind.startsWith(u"import")) {
        const QString source = root + (kind.contains(u"package") ? u"/Faces.zip"_s : u"/Faces"_s);
        const QString out = root + (kind.contains(u"over") ? u"/out/old.asl"_s : u"/out/new.asl"_s);
        return !importTheme(source, out).error;
    }
    SmilePack pack;
    pack.PackFile = root + u"/pack/faces.asl"_s;
    pack.PackDir = root + u"/pack/"_s;
    if (LoadPack(pack).error)
        return false;
    return !exportPack(pack, *themeFormat(u"kde"), root + u"/theme"_s, kind.contains(u"package"))
                .error;
}

// A later run cleans where the killed one staged.
void laterRun(const QString &root)
{
    for (const QString &folder : { root, root + u"/out"_s, root + u"/theme"_s }) {
        if (QFileInfo(folder).isDir())
            Staging later(folder, u"check");
    }
}

} // namespace

class TestThemeKills : public QObject
{
    Q_OBJECT

private slots:
    void killedRunLeavesOldOrNew_data();
    void killedRunLeavesOldOrNew();
};

void TestThemeKills::killedRunLeavesOldOrNew_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("import of a theme folder") << u"import of a theme folder"_s;
    QTest::newRow("import of a package") << u"import of a package"_s;
    QTest::newRow("import over an existing pack") << u"import over an existing pack"_s;
    QTest::newRow("export into a new folder") << u"export into a new folder"_s;
    QTest::newRow("export into an older theme") << u"export into an older theme"_s;
    QTest::newRow("export with its package") << u"export with its package"_s;
}

void TestThemeKills::killedRunLeavesOldOrNew()
{
    QFETCH(QString, kind);
    QTemporaryDir whole;
    makeCase(whole.path(), kind);
    const QStringList before = stateBelow(whole.path(), Packages);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(runCase(whole.path(), kind));
    const qint64 duration = qMax<qint64>(timer.nsecsElapsed() / 1000, 1000);
    const QStringList after = stateBelow(whole.path(), Packages);
    QVERIFY(before != after);

    // Moments spread over the whole run, each in a fresh copy of the case.
    int oldStates = 0, newStates = 0;
    for (int step = 0; step <= 10; ++step) {
        QTemporaryDir dir;
        makeCase(dir.path(), kind);
        QCOMPARE(stateBelow(dir.path(), Packages), before);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0)
            _exit(runCase(dir.path(), kind) ? 0 : 1);
        usleep(useconds_t(duration * step / 8));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        laterRun(dir.path());
        const QStringList state = stateBelow(dir.path(), Packages);
        if (state == before)
            ++oldStates;
        else if (state == after)
            ++newStates;
        else
            QCOMPARE(state.join(u"\n"_s), after.join(u"\n"_s)); // shows what differs
    }
    QVERIFY2(oldStates > 0, "no kill landed before the run was done");
    qInfo(
        "%s: %d kills left the old state, %d the new one", qPrintable(kind), oldStates, newStates);
}

QTEST_GUILESS_MAIN(TestThemeKills)
#include "tst_themekills.moc"
