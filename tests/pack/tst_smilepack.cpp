// SPDX-License-Identifier: GPL-3.0-or-later
#include "packtestdata.h"

#include <QTest>

class TestSmilePack : public QObject
{
    Q_OBJECT

private slots:
    void delSmile_data();
    void delSmile();
    void appendItem();
    void appendItemStopsAtMaxCount();
    void resetItems();
};

static SmilePack packOf(const QStringList &paths)
{
    SmilePack pack;
    for (const QString &path : paths)
        pack.Items.append({ path, {}, {}, {} });
    pack.Count = static_cast<qint16>(paths.size());
    return pack;
}

static QStringList pathsOf(const SmilePack &pack)
{
    QStringList out;
    for (const SmileItem &item : pack.Items)
        out << item.Path;
    return out;
}

void TestSmilePack::delSmile_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("-1 does nothing") << -1 << 0 << QStringList { "X", "Y", "Z" };
    QTest::newRow("first") << 0 << 0 << QStringList { "Y", "Z" };
    QTest::newRow("last") << 2 << 0 << QStringList { "X", "Y" };
    QTest::newRow("one past the end") << 3 << 10 << QStringList { "X", "Y", "Z" };
    QTest::newRow("below -1") << -2 << 10 << QStringList { "X", "Y", "Z" };
}

void TestSmilePack::delSmile()
{
    QFETCH(int, index);
    QFETCH(int, error);
    QFETCH(QStringList, after);

    SmilePack pack = packOf({ "X", "Y", "Z" });
    pack.SelIndex = 1;
    const PackError result = pack.DelSmile(index);
    QCOMPARE(result.number, error);
    QCOMPARE(result.description, error ? u"Откуда такой индекс?"_s : QString());
    QCOMPARE(pathsOf(pack), after);
    // Count and SelIndex belong to the caller.
    QCOMPARE(pack.Count, qint16(3));
    QCOMPARE(pack.SelIndex, qint16(1));
}

void TestSmilePack::appendItem()
{
    SmilePack pack;
    QVERIFY(pack.AppendItem());
    QCOMPARE(pack.Count, qint16(1));
    QCOMPARE(pack.Items, QList<SmileItem> { SmileItem {} });

    pack = packOf({ "X", "Y" });
    pack.Items[1].Value = u"5"_s;
    QVERIFY(pack.AppendItem());
    QCOMPARE(pack.Count, qint16(3));
    QCOMPARE(entryStrings(pack), (QStringList { "X|||", "Y|5||", "|||" }));
}

void TestSmilePack::appendItemStopsAtMaxCount()
{
    SmilePack pack;
    for (int i = 0; i < SmilePack::MaxCount; ++i)
        QVERIFY(pack.AppendItem());
    QCOMPARE(pack.Count, qint16(SmilePack::MaxCount));
    QVERIFY(!pack.AppendItem());
    QCOMPARE(pack.Count, qint16(SmilePack::MaxCount));
    QCOMPARE(pack.Items.size(), SmilePack::MaxCount);
}

void TestSmilePack::resetItems()
{
    SmilePack pack = packOf({ "A", "B", "C", "D", "E" });
    pack.ResetItems();
    QCOMPARE(pack.Count, qint16(1));
    QCOMPARE(pack.Items, QList<SmileItem> { SmileItem {} });
}

QTEST_GUILESS_MAIN(TestSmilePack)
#include "tst_smilepack.moc"
