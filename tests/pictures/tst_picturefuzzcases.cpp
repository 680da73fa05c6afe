// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzcaserows.h"
#include "picturecheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The picture fuzzers' seeds and every input one found a fault with, a folder per reader:
// each must read, or be refused, as the fuzzers' check demands.
class TestPictureFuzzCases : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
};

void TestPictureFuzzCases::cases_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("fileName");
    addFuzzCaseRows({ FUZZ_DIR "/pictures/corpus", FUZZ_DIR "/pictures/regressions" });
    QVERIFY2(QDir(QStringLiteral(FUZZ_DIR "/pictures/corpus")).count() > 2,
        "the picture seeds are missing");
}

void TestPictureFuzzCases::cases()
{
    QFETCH(QString, reader);
    QFETCH(QString, fileName);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray name = reader.toLatin1();
    const QString broken = pictureReadViolation(QLatin1StringView(name), file.readAll());
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

QTEST_GUILESS_MAIN(TestPictureFuzzCases)
#include "tst_picturefuzzcases.moc"
