#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

class ThemeFormat;

// The options single commands take.
struct FormatOptions
{
    std::optional<QString> format; // --format, export
    bool archive = false; // --archive, export
    std::optional<QString> pack; // --pack, unpack
    bool hidden = false; // --hidden, sheet
};

// export PACK --format NAME -o DIR [--archive]: warnings on err, exit 0.
int exportCommand(const QString &packPath, const ThemeFormat &format, bool archive,
    const QString &dir, QTextStream &err);
// import SOURCE -o OUT.asl: warnings on err, exit 0.
int importCommand(const QString &source, const QString &outPack, QTextStream &err);

// Checks the arguments of export or import (command) and runs it.
int runFormatCommand(const QString &command, const QStringList &arguments,
    const std::optional<QString> &output, const FormatOptions &options, QTextStream &err);
