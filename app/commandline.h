// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the editor was asked to do by its arguments.
struct CommandLine
{
    enum class Action { Edit, ShowHelp, ShowVersion, Fail };

    Action action = Action::Edit;
    QString packFile; // full path of the pack to open at start; empty for none
    QString error; // why the arguments were refused, for Fail
};

// Reads the editor's arguments (the program's name first), before QApplication exists: Qt's own
// options, which QApplication takes out, are passed over, so that a Fail is final and needs no
// display. Of several packs the first is opened (the desktop may pass several).
CommandLine readCommandLine(const QStringList &arguments);

QString commandLineHelp();
QString commandLineVersion();
