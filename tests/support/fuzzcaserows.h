// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTest>

// One row ("reader", "fileName") for every file in a folder per reader below each of folders
// (a fuzzer's seeds and findings), named by folder, reader and file.
inline void addFuzzCaseRows(std::initializer_list<const char *> folders)
{
    for (const char *folder : folders) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QString &reader : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            for (const QFileInfo &file :
                QDir(dir.filePath(reader)).entryInfoList(QDir::Files, QDir::Name)) {
                const QString row = dir.dirName() + u'/' + reader + u'/' + file.fileName();
                QTest::newRow(qPrintable(row)) << reader << file.filePath();
            }
        }
    }
}
