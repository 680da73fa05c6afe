// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers every test executable shares: files in and out, controls by name, entries in a
// form a failing QCOMPARE can show.

#include "smileitem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QTest>

// Writes bytes to fileName, making its folder first; false when any of it failed.
[[nodiscard]] inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The whole file; a marker that no file holds when it cannot be read, so that a missing file
// never passes for an empty one.
inline QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The child of parent named name; a test cannot go on without it, so a miss ends the run.
template<typename T = QObject> T *childNamed(const QObject *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qFatal("no child named %s", qPrintable(name));
    return child;
}

// "Path|Value|Smiles|PasteSmile", with a trailing "|*" for a hidden entry.
inline QString itemText(const SmileItem &item)
{
    QString text = item.Path + u'|' + item.Value + u'|' + item.Smiles + u'|' + item.PasteSmile;
    if (item.Hidden)
        text += QLatin1StringView("|*");
    return text;
}

// Found by QCOMPARE through argument-dependent lookup, also inside lists of entries.
inline char *toString(const SmileItem &item)
{
    return QTest::toString(itemText(item));
}
