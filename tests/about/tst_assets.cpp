// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_Assets : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void scalableIcon();
};

void tst_Assets::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("cheek"); // a point of the face's yellow skin

    QTest::newRow("window icon") << u":/assets/icon-28.png"_s << QSize(28, 28) << QPoint(14, 17);
    QTest::newRow("desktop icon") << u":/assets/icon-64.png"_s << QSize(64, 64) << QPoint(32, 39);
    QTest::newRow("About logo") << u":/assets/logo.png"_s << QSize(180, 88) << QPoint(42, 53);
}

void tst_Assets::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QPoint, cheek);

    const QImage image(path);
    QCOMPARE(image.size(), size);
    const QColor skin = image.pixelColor(cheek);
    QCOMPARE(skin.alpha(), 255);
    QVERIFY2(skin.red() > 200 && skin.green() > 170 && skin.blue() < 120, qPrintable(skin.name()));
}

void tst_Assets::scalableIcon()
{
    QFile file(u":/assets/grinwright.svg"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg width=\"64\" height=\"64\""));
    QVERIFY(svg.contains("viewBox=\"0 0 64 64\""));
}

QTEST_GUILESS_MAIN(tst_Assets)
#include "tst_assets.moc"
