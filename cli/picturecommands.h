// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// grinwright-pack add PACK PICTURE... [-o OUT]: one new entry per picture, as the editor's
// "add pictures" makes them; a picture an entry already names is skipped with a line on out.
int addPictures(const QString &packPath, const QStringList &pictures, const QString &outPath,
    QTextStream &out, QTextStream &err);
// grinwright-pack unused PACK: the pictures in and below the pack's folder that no entry names,
// one per line, relative to that folder.
int listUnusedPictures(const QString &packPath, QTextStream &out, QTextStream &err);
