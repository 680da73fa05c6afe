#pragma once

#include "formatcommands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// bundle PACK -o OUT.zip|OUT.tar.gz, unpack ARCHIVE -o DIR [--pack NAME],
// sheet PACK -o OUT.png|OUT.html [--hidden].
bool isShareCommand(const QString &command);
// Whether the command line asks for a sheet, which draws and so needs a (headless) Gui.
bool wantsSheet(int argc, char *argv[]);

int runShareCommand(const QString &command, const QStringList &arguments,
    const std::optional<QString> &output, const FormatOptions &options, QTextStream &out,
    QTextStream &err);
