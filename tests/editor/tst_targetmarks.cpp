// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of «Проверить для…» against grinwright-pack check --target on the same pack, as
// the pack is edited; and the export's question before it writes.
#include "editorfixture.h"
#include "formatregistry.h"
#include "picturebytes.h"
#include "targetmarks.h"
#include "themeformat.h"
#include "toolrun.h"

#include <QCheckBox>
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace PictureBytes;

namespace {

// Entry 2 is over Mastodon's bytes, 3 over Mattermost's frames, 4 named as one of
// Mattermost's own emoji, 5 over Mattermost's width; 1 is taken by both.
QString writeFixture(const QTemporaryDir &dir)
{
    const QString pack = dir.filePath(u"faces.asl"_s);
    const bool written = writeFile(pack,
                             "Name = \"Faces\"\r\n"
                             "Smiley = \"ok.png\", 0, \":gw1:\", \":gw1:\"\r\n"
                             "Smiley = \"big.png\", 0, \":gw2:\", \":gw2:\"\r\n"
                             "Smiley = \"anim.gif\", 0, \":gw3:\", \":gw3:\"\r\n"
                             "Smiley = \"ok.png\", 0, \":smile:\", \":smile:\"\r\n"
                             "Smiley = \"wide.png\", 0, \":gw5:\", \":gw5:\"\r\n")
        && writeFile(dir.filePath(u"ok.png"_s), png(64, 64))
        && writeFile(dir.filePath(u"big.png"_s), png(64, 64, 300000))
        && writeFile(dir.filePath(u"anim.gif"_s), gif(32, 32, 40))
        && writeFile(dir.filePath(u"wide.png"_s), png(1100, 20));
    return written ? pack : QString();
}

// How many limits each entry breaks, by its number, as the tool says.
QMap<int, int> toolRefusals(const QString &pack, const QString &targets)
{
    const ToolRun run = runTool({ u"check"_s, pack, u"--target"_s, targets });
    QMap<int, int> counts;
    static const QRegularExpression line(u": Smile \u2116 (\\d+): "_s);
    for (const QString &text : QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            ++counts[match.captured(1).toInt()];
    }
    return counts;
}

// The same as the list marks it: a row's tooltip holds one line per limit.
QMap<int, int> markedRefusals(const Editor &editor)
{
    QMap<int, int> counts;
    const QAbstractItemModel *model = editor.list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString tip = model->index(row, 0).data(Qt::ToolTipRole).toString();
        const bool tinted = model->index(row, 0).data(Qt::BackgroundRole).isValid();
        if (tip.isEmpty() != !tinted)
            counts[-1] = row + 1; // a row tinted without a reason, or a reason without a tint
        if (!tip.isEmpty())
            counts[row + 1] = int(tip.split(u'\n').size());
    }
    return counts;
}

// «Проверить для…» with exactly these servers ticked, as the user ticks them.
void chooseTargets(Editor &editor, const QStringList &names, QStringList &seen)
{
    QTimer::singleShot(0, editor.window.get(), [&editor, names, &seen] {
        QWidget *form = QApplication::activeModalWidget();
        if (!form || form->objectName() != u"frm_CheckFor") {
            seen.append(u"<no form>"_s);
            return;
        }
        for (QCheckBox *box : form->findChildren<QCheckBox *>()) {
            seen.append(box->text());
            const bool wanted = names.contains(box->objectName().mid(11));
            if (box->isChecked() != wanted)
                box->click();
        }
        form->findChild<QPushButton *>(u"cmd_GoOn"_s)->click();
    });
    editor.choose(u"mnu_F_K"_s);
}

QString refusalsBox(const Editor &editor)
{
    return editor.find<QLabel>(u"lbl_Refusals"_s)->text();
}

} // namespace

class TestTargetMarks : public QObject
{
    Q_OBJECT

private slots:
    void marksAgreeWithTheTool();
    void exportAsksBeforeWriting();
};

void TestTargetMarks::marksAgreeWithTheTool()
{
    QTemporaryDir dir;
    const QString pack = writeFixture(dir);
    QVERIFY(!pack.isEmpty());
    Editor editor(QStringLiteral(ENGLISH_LANG_INI));
    editor.openFile(pack);
    QStringList seen;
    chooseTargets(editor, { u"mastodon"_s, u"mattermost"_s }, seen);
    QCOMPARE(seen.size(), 10);
    QCOMPARE(seen.first(), u"Mastodon"_s);

    const QMap<int, int> expected { { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 } };
    QCOMPARE(toolRefusals(pack, u"mastodon,mattermost"_s), expected);
    QTRY_COMPARE(markedRefusals(editor), expected);
    // The box under the picture says why for the current entry, as its row's tooltip.
    QCOMPARE(editor.list()->currentRow(), 0);
    QCOMPARE(refusalsBox(editor), QString());
    QTest::keyClick(editor.list(), Qt::Key_Down);
    QCOMPARE(refusalsBox(editor), u"300,000 bytes, Mastodon takes 262,143 at most"_s);
    QCOMPARE(
        editor.list()->model()->index(1, 0).data(Qt::ToolTipRole).toString(), refusalsBox(editor));

    // A code changed: entry 1 takes a name Mattermost keeps, and its mark follows at once.
    QTest::keyClick(editor.list(), Qt::Key_Up);
    editor.entryBox(2)->clear();
    QTest::keyClicks(editor.entryBox(2), u":heart:"_s);
    editor.entryBox(3)->clear();
    QTest::keyClicks(editor.entryBox(3), u":heart:"_s);
    QTRY_COMPARE(markedRefusals(editor).value(1), 1);
    QTRY_VERIFY(!refusalsBox(editor).isEmpty());
    // Deleted: the marks after it move up a row.
    QTest::keyClick(editor.list(), Qt::Key_Down);
    editor.choose(u"mnu_S_D"_s);
    // A picture changed: the too wide one's entry, now the fourth, takes one that fits.
    QTest::keyClick(editor.list(), Qt::Key_Home);
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(editor.list(), Qt::Key_Down);
    QCOMPARE(editor.entryBox(0)->text(), u"wide.png"_s);
    editor.dialog.answer(dir.filePath(u"ok.png"_s));
    editor.find<QPushButton>(u"cmd_LoadPath"_s)->click();
    QCOMPARE(editor.entryBox(0)->text(), u"ok.png"_s);
    editor.choose(u"mnu_F_S"_s);
    const QMap<int, int> edited = toolRefusals(pack, u"mastodon,mattermost"_s);
    QCOMPARE(edited, (QMap<int, int> { { 1, 1 }, { 2, 1 }, { 3, 1 } }));
    QTRY_COMPARE(markedRefusals(editor), edited);

    // Another pack opened: the marks of the one before go at once, and its own follow.
    QTemporaryDir other;
    const QString otherPack = writeFixture(other);
    QVERIFY(writeFile(other.filePath(u"big.png"_s), png(64, 64)));
    editor.openFile(otherPack);
    QCOMPARE(markedRefusals(editor), (QMap<int, int>()));
    QCOMPARE(refusalsBox(editor), QString());
    const QMap<int, int> others = toolRefusals(otherPack, u"mastodon,mattermost"_s);
    QCOMPARE(others, (QMap<int, int> { { 3, 1 }, { 4, 1 }, { 5, 1 } }));
    QTRY_COMPARE(markedRefusals(editor), others);

    // None chosen: no marks, and nothing under the picture.
    chooseTargets(editor, {}, seen);
    QTRY_COMPARE(markedRefusals(editor), (QMap<int, int>()));
    QCOMPARE(refusalsBox(editor), QString());
}

void TestTargetMarks::exportAsksBeforeWriting()
{
    QTemporaryDir dir;
    const QString pack = writeFixture(dir);
    QVERIFY(!pack.isEmpty());
    Editor editor(QStringLiteral(ENGLISH_LANG_INI));
    editor.openFile(pack);
    const QList<const ThemeFormat *> &formats = themeFormats();
    const auto mastodon = std::find_if(formats.begin(), formats.end(),
        [](const ThemeFormat *format) { return format->name() == u"mastodon"; });
    QVERIFY(mastodon != formats.end());
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    editor.dialog.answer(out + u"/faces.tar.gz"_s, int(mastodon - formats.begin()));
    // The server's form goes on as it is, its pictures not fitted; no answer scripted for the
    // question after it: it is cancelled, as Escape would.
    QTimer::singleShot(0, editor.window.get(), [] {
        QWidget *form = QApplication::activeModalWidget();
        if (form && form->objectName() == u"frm_ExportDetails")
            form->findChild<QPushButton *>(u"cmd_GoOn"_s)->click();
    });
    editor.choose(u"mnu_F_E"_s);
    QCOMPARE(editor.messages.asked.size(), 1);
    QCOMPARE(editor.messages.asked.first().text,
        u"Mastodon would refuse these entries; the export leaves them out or renames them:\n\n"
        "Smile \u2116 2: 300,000 bytes, Mastodon takes 262,143 at most"_s);
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(TestTargetMarks)
#include "tst_targetmarks.moc"
