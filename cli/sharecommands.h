// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// Whether the command line asks for a sheet, which draws and so needs a (headless) Gui.
bool wantsSheet(int argc, char *argv[]);

// bundle PACK -o OUT.zip|OUT.tar.gz
int bundleCommand(const QString &packPath, const std::optional<QString> &output, QTextStream &err);
// unpack ARCHIVE -o DIR [--pack NAME]: the unpacked pack's path on out.
int unpackCommand(const QString &archivePath, const std::optional<QString> &output,
    const std::optional<QString> &packName, QTextStream &out, QTextStream &err);
// sheet PACK -o OUT.png|OUT.html [--hidden]
int sheetCommand(
    const QString &packPath, const std::optional<QString> &output, bool hidden, QTextStream &err);
