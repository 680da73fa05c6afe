// SPDX-License-Identifier: GPL-3.0-or-later
#include "formatregistry.h"
#include "fuzzcaserows.h"
#include "roundtripcheck.h"
#include "themecheck.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The fuzzer's seed packs and every input it found a fault with: each must read, save and
// read back as the round trip promises.
class TestFuzzCases : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void themeRoundTrip_data();
    void themeRoundTrip();
};

void TestFuzzCases::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    for (const char *folder : { FUZZ_DIR "/corpus", FUZZ_DIR "/regressions" }) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name)) {
            // The folder is part of the row's name, so files of the same name in corpus and
            // regressions stay apart.
            const QString row = dir.dirName() + u'/' + file.fileName();
            QTest::newRow(qPrintable(row)) << file.filePath();
        }
    }
    // count() includes "." and "..", so more than 2 means at least one real entry. Without this a
    // wrong FUZZ_DIR would leave a table with no rows.
    QVERIFY2(QDir(QStringLiteral(FUZZ_DIR "/corpus")).count() > 2, "the seed corpus is missing");
}

void TestFuzzCases::roundTrip()
{
    QFETCH(QString, fileName);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString broken = roundTripViolation(file.readAll());
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

// The theme fuzzers' seeds and findings, a folder per reader and one for packages.
void TestFuzzCases::themeRoundTrip_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("fileName");
    addFuzzCaseRows({ FUZZ_DIR "/themes/corpus", FUZZ_DIR "/themes/regressions" });
}

void TestFuzzCases::themeRoundTrip()
{
    QFETCH(QString, reader);
    QFETCH(QString, fileName);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QString broken;
    // Packages are no theme format, so they have a check of their own and are never looked up.
    if (reader == u"archive") {
        broken = archiveViolation(bytes);
    } else {
        const ThemeFormat *format = themeFormat(reader);
        // themeFormat gives null for an unknown name, and the pointer is dereferenced next. The
        // message names the folder at fault.
        QVERIFY2(format, qPrintable(reader + QStringLiteral(": no such reader")));
        broken = themeRoundTripViolation(*format, bytes);
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

QTEST_GUILESS_MAIN(TestFuzzCases)
#include "tst_fuzzcases.moc"
