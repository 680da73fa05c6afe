#pragma once

#include "formatcommands.h"
#include "packerror.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace ExitCode {
inline constexpr int Success = 0;
inline constexpr int Findings = 1; // check found problems
inline constexpr int Failure = 2; // usage or file error
} // namespace ExitCode

// The subcommands of grinwright-pack. Results go to out, one-line errors to err; an outPath
// of "-" is out as well.
int dumpPack(const QString &packPath, QTextStream &out, QTextStream &err);
int buildPack(const QString &jsonPath, const QString &outPath, QTextStream &out, QTextStream &err);
int checkPacks(const QStringList &packPaths, QTextStream &out, QTextStream &err);
int resavePack(const QString &packPath, const QString &outPath, QTextStream &out, QTextStream &err);
// Applies "Field=Value" / "N.Field=Value" assignments and saves as the editor saves.
int setInPack(const QString &packPath, const QStringList &assignments, const QString &outPath,
    QTextStream &out, QTextStream &err);

// A file error in words, as the tool prints it.
QString errorText(const PackError &error);

// Runs the subcommand named by arguments[0] with the rest as its arguments; output is the
// value of -o, which resave, set, export and import take.
int runCommand(const QStringList &arguments, const std::optional<QString> &output, QTextStream &out,
    QTextStream &err, const FormatOptions &formatOptions = {});
