// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// The commands of grinwright-pack on one pack file. Results go to out, one-line errors to err;
// an outPath of "-" is out as well.
int dumpPack(const QString &packPath, QTextStream &out, QTextStream &err);
int buildPack(const QString &jsonPath, const QString &outPath, QTextStream &out, QTextStream &err);
int checkPacks(const QStringList &packPaths, const std::optional<QString> &targets,
    QTextStream &out, QTextStream &err);
int resavePack(const QString &packPath, const QString &outPath, QTextStream &out, QTextStream &err);
// Applies "Field=Value" / "N.Field=Value" assignments and saves as the editor saves.
int setInPack(const QString &packPath, const QStringList &assignments, const QString &outPath,
    QTextStream &out, QTextStream &err);
