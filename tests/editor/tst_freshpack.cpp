// SPDX-License-Identifier: GPL-3.0-or-later
// A pack made by New, by Import or read by Open holds nothing of the pack open before it.
#include "editorfixture.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A pack as users keep them: a comment block, WindowSize, blank lines, LF line ends and a
// hidden entry. Its marker must never reach another pack's file.
const QByteArray EarlierPack = "; made by hand, MARKER\n"
                               "WindowSize = 300,200\n"
                               "\n"
                               "Name = \"Earlier\"\nAuthor = \"A\"\nDate = \"01.02.03\"\n"
                               "Version = \"2\"\nSelectionSize = 9,9\nButtonSmiley = \":P\"\n"
                               "\n"
                               "Smiley = \"a.gif\", 1, \"s1\", \"p1\"\n"
                               "Smiley* = \"b.gif\", 2, \"s2\", \"p2\"\n";

// The writer's new pack, with the name box typed into once.
const QByteArray NewPackEdited = "Name = \"New Smile!\"\r\n"
                                 "Author = \"New Autor\"\r\n"
                                 "Date = \"05.03.07\"\r\n"
                                 "Version = \"1.0\"\r\n"
                                 "SelectionSize = 25,25\r\n"
                                 "ButtonSmiley = \"=)\"\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "Smiley = \"\", 0, \"=)\", \"=)\"\r\n";

const QByteArray LaterPack = "Name = \"Later\"\r\nAuthor = \"B\"\r\nDate = \"04.05.06\"\r\n"
                             "Version = \"3\"\r\nSelectionSize = 8,8\r\nButtonSmiley = \":D\"\r\n"
                             "Smiley = \"c.gif\", 3, \"s3\", \"p3\"\r\n";

enum class Step { NewFromNothing, NewOverOpen, CloseThenNew, ImportOverOpen, OpenLater };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestFreshPack : public QObject
{
    Q_OBJECT

private slots:
    void nothingOfAnEarlierPackRemains_data();
    void nothingOfAnEarlierPackRemains();
    void newRunsEveryHandler_data();
    void newRunsEveryHandler();
    void linesAddedToAFileWithoutLineEnds();
};

void TestFreshPack::nothingOfAnEarlierPackRemains_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("New without a pack") << Step::NewFromNothing;
    QTest::newRow("New over an open pack") << Step::NewOverOpen;
    QTest::newRow("Close, then New") << Step::CloseThenNew;
    QTest::newRow("Import over an open pack") << Step::ImportOverOpen;
    QTest::newRow("Open of another pack") << Step::OpenLater;
}

void TestFreshPack::nothingOfAnEarlierPackRemains()
{
    QFETCH(Step, step);
    QTemporaryDir dir;
    const QString earlier = dir.filePath(u"earlier.asl"_s);
    const QString later = dir.filePath(u"later.asl"_s);
    const QString made = dir.filePath(u"made.asl"_s);
    QVERIFY(writeFile(earlier, EarlierPack));
    QVERIFY(writeFile(later, LaterPack));
    const QString theme = dir.filePath(u"theme/theme"_s);
    QVERIFY(writeFile(theme, "Name=Themed\nAuthor=Bob\n\n[default]\nx.gif :x\n"));
    QVERIFY(writeFile(dir.filePath(u"theme/x.gif"_s),
        readFile(QStringLiteral(EDITOR_FIXTURES) + u"/img/smile.gif"_s)));

    Editor editor;
    if (step != Step::NewFromNothing)
        editor.openFile(earlier);
    QByteArray expected = NewPackEdited;
    QString saved = made;
    switch (step) {
    case Step::CloseThenNew:
        editor.choose(u"mnu_F_C"_s);
        [[fallthrough]];
    case Step::NewFromNothing:
    case Step::NewOverOpen:
        editor.dialog.answer(made);
        editor.choose(u"mnu_F_N"_s);
        break;
    case Step::ImportOverOpen:
        editor.dialog.answer(theme);
        editor.dialog.answer(made);
        editor.choose(u"mnu_F_I"_s);
        expected = readFile(made).replace("\"Themed\"", "\"Themed!\"");
        break;
    case Step::OpenLater:
        editor.openFile(later);
        saved = later;
        expected = QByteArray(LaterPack).replace("\"Later\"", "\"Later!\"");
        break;
    }
    QCOMPARE(editor.window->pack().PackFile, saved);

    QLineEdit *name = editor.box(u"txt_Name"_s);
    name->end(false);
    typeText(name, u"!"_s);
    editor.choose(u"mnu_F_S"_s);
    const QByteArray bytes = readFile(saved);
    QVERIFY2(!bytes.contains("MARKER") && !bytes.contains("WindowSize"), bytes.constData());
    QCOMPARE(bytes, expected);
    QCOMPARE(readFile(earlier), EarlierPack);
}

void TestFreshPack::newRunsEveryHandler_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("New twice") << QByteArray();
    // Entry 0 and the header already show what New sets.
    QTest::newRow("New over a pack showing the new texts")
        << QByteArray("Name = \"New Smile\"\r\nAuthor = \"New Autor\"\r\nDate = \"05.03.07\"\r\n"
                      "Version = \"1.0\"\r\nSelectionSize = 25,25\r\nButtonSmiley = \"=)\"\r\n"
                      "Smiley = \"\", 0, \"=)\", \"=)\"\r\n");
}

void TestFreshPack::newRunsEveryHandler()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    Editor editor;
    if (before.isEmpty()) {
        editor.newCancelled();
    } else {
        QVERIFY(writeFile(dir.filePath(u"same.asl"_s), before));
        editor.openFile(dir.filePath(u"same.asl"_s));
    }
    editor.newCancelled();
    const SmilePack &pack = editor.window->pack();
    QCOMPARE(pack.Items, QList<SmileItem> { (SmileItem { QString(), u"0"_s, u"=)"_s, u"=)"_s }) });
    QCOMPARE(QStringList({ pack.Name, pack.Author, pack.Date, pack.Version, pack.SelectionSize,
                 pack.ButtonSmiley }),
        QStringList(
            { u"New Smile"_s, u"New Autor"_s, u"05.03.07"_s, u"1.0"_s, u"25,25"_s, u"=)"_s }));
}

void TestFreshPack::linesAddedToAFileWithoutLineEnds()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"one.asl"_s);
    QVERIFY(writeFile(file, "Smiley = \"a.gif\", 1, \"s\", \"p\""));
    Editor editor;
    editor.openFile(file);
    editor.choose(u"mnu_S_A"_s);
    editor.choose(u"mnu_F_S"_s);
    QCOMPARE(readFile(file),
        QByteArray("Smiley = \"a.gif\", 1, \"s\", \"p\"\r\nSmiley = \"\", 0, \"=)\", \"=)\"\r\n"));
}

QTEST_MAIN(TestFreshPack)
#include "tst_freshpack.moc"
