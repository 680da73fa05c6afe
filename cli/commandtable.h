// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formatcommands.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// What a command line asks for once its options are read.
struct CommandCall
{
    QStringList arguments; // after the command's name
    std::optional<QString> output; // -o
    FormatOptions formatOptions; // --format, --archive, --pack, --hidden
    bool strict = false; // --strict
    QTextStream &out;
    QTextStream &err;
};

// One command of grinwright-pack: the one place its name, its arguments, the options it takes
// and its help live. --help and the checks of the command line are made from these rows.
struct Command
{
    enum Takes {
        Nothing = 0,
        Output = 1,
        Format = 2,
        Strict = 4,
        Pack = 8,
        Hidden = 16,
        Target = 32
    };
    static constexpr int Any = -1;

    QLatin1StringView name;
    QLatin1StringView synopsis; // after the name, as --help shows it
    QLatin1StringView summary; // --help's lines, "\n" between them
    int minArguments;
    int maxArguments; // Any for no limit
    QLatin1StringView arityError; // said when the count is wrong
    int takes; // Takes, or-ed
    int (*run)(const CommandCall &call);
};

const QList<Command> &commandTable();
// The "Commands:" part of --help, one row after the other.
QString commandsHelp();
// Checks the call against the row of command and runs it.
int runCommand(const QString &command, const CommandCall &call);
