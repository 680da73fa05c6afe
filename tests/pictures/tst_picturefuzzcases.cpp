// SPDX-License-Identifier: GPL-3.0-or-later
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
    for (const char *folder : { FUZZ_DIR "/pictures/corpus", FUZZ_DIR "/pictures/regressions" }) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QString &reader : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            for (const QFileInfo &file :
                QDir(dir.filePath(reader)).entryInfoList(QDir::Files, QDir::Name)) {
                const QString row = dir.dirName() + u'/' + reader + u'/' + file.fileName();
                QTest::newRow(qPrintable(row)) << reader << file.filePath();
            }
        }
    }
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
