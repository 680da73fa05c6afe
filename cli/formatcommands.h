// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// The options single commands take.
struct FormatOptions
{
    std::optional<QString> format; // --format, export
    bool archive = false; // --archive, export
    std::optional<QString> pack; // --pack, unpack
    bool hidden = false; // --hidden, sheet
    std::optional<QString> target; // --target, check
    bool unlisted = false; // --unlisted, export
    bool fit = false; // --fit, export to a server
    // --base-url, --license, --homepage, --category, --description: export, for the formats
    // that hold them
    std::optional<QString> baseUrl, license, homepage, category, description;

    bool givesDetails() const
    {
        return unlisted || fit || baseUrl || license || homepage || category || description;
    }
};

// export PACK --format NAME -o DIR [--archive] [--fit]: warnings on err, exit 0.
int exportCommand(
    const QString &packPath, const FormatOptions &options, const QString &dir, QTextStream &err);
// import SOURCE -o OUT.asl [--format NAME]: warnings on err, exit 0.
int importCommand(
    const QString &source, const QString &outPack, const FormatOptions &options, QTextStream &err);

// Checks the arguments of export or import (command) and runs it.
int runFormatCommand(const QString &command, const QStringList &arguments,
    const std::optional<QString> &output, const FormatOptions &options, QTextStream &err);
