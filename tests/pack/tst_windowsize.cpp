// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsize.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A pack source of the given lines, laid out as the reader lays them out.
PackSource sourceOf(const QStringList &lines)
{
    PackSource source;
    for (const QString &line : lines) {
        SourceLine l;
        l.textBegin = source.text.size();
        source.text += line;
        l.textEnd = source.text.size();
        source.text += u"\r\n"_s;
        source.lines.append(l);
    }
    return source;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<WindowSize>)

class TestWindowSize : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void lastValidLineWins();
};

void TestWindowSize::line_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<WindowSize>>("expected");

    const std::optional<WindowSize> none;
    QTest::newRow("as packs write it")
        << u"WindowSize = 7, 4"_s << std::optional(WindowSize { 7, 4 });
    QTest::newRow("any case, no spaces")
        << u"windowsize=12,3"_s << std::optional(WindowSize { 12, 3 });
    QTest::newRow("indented, quoted")
        << u"\t WindowSize = \"7,4\"  "_s << std::optional(WindowSize { 7, 4 });
    QTest::newRow("the largest") << u"WindowSize = 100, 100"_s
                                 << std::optional(WindowSize { MaxWindowCells, MaxWindowCells });
    QTest::newRow("one number") << u"WindowSize = 7"_s << none;
    QTest::newRow("zero") << u"WindowSize = 0, 4"_s << none;
    QTest::newRow("negative") << u"WindowSize = 7, -4"_s << none;
    QTest::newRow("too large") << u"WindowSize = 101, 4"_s << none;
    QTest::newRow("overflowing") << u"WindowSize = 99999999999, 4"_s << none;
    QTest::newRow("trailing text") << u"WindowSize = 7, 4x"_s << none;
    QTest::newRow("three numbers") << u"WindowSize = 7, 4, 2"_s << none;
    QTest::newRow("no equals sign") << u"WindowSize 7, 4"_s << none;
    QTest::newRow("another key") << u"WindowSizes = 7, 4"_s << none;
    QTest::newRow("a comment") << u"; WindowSize = 7, 4"_s << none;
}

void TestWindowSize::line()
{
    QFETCH(QString, line);
    QFETCH(std::optional<WindowSize>, expected);

    const std::optional<WindowSize> parsed = parseWindowSizeLine(line);
    QCOMPARE(parsed.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(parsed->columns, expected->columns);
        QCOMPARE(parsed->rows, expected->rows);
    }
}

void TestWindowSize::lastValidLineWins()
{
    QVERIFY(!findWindowSize(nullptr)); // a new pack has no source
    const PackSource none
        = sourceOf({ u"Name = \"a\""_s, u"Smiley = \"a.gif\", 0, \":)\", \":)\""_s });
    QVERIFY(!findWindowSize(&none));

    const PackSource source = sourceOf({ u"WindowSize = 7, 4"_s, u"Name = \"a\""_s,
        u"WindowSize = 5, 2"_s, u"WindowSize = broken"_s, u""_s });
    const std::optional<WindowSize> found = findWindowSize(&source);
    QVERIFY(found);
    QCOMPARE(found->columns, 5);
    QCOMPARE(found->rows, 2);
}

QTEST_GUILESS_MAIN(TestWindowSize)
#include "tst_windowsize.moc"
