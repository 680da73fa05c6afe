// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editorcontext.h"

#include <QStringList>
#include <memory>

class FileCommands;
class ThemeFormat;
struct ServerExportChoice;

// Export to and import from other chat programs' themes, through the same code as the
// command-line tool; what a format could not carry is shown in one box.
class ThemeCommands
{
public:
    ThemeCommands(const EditorContext &context, FileCommands &files);
    ~ThemeCommands();

    // One save dialog, one filter per format: the chosen name is the theme's package, and the
    // theme's folder of the same name is written beside it. For a server, the form of what
    // its pack says of itself where it holds any and whether its pictures are made to fit it,
    // what it would refuse, and the entries it names otherwise, shown before anything is
    // written.
    void exportTheme();
    // The unsaved-changes question, the theme (an index file or a package), the new pack's
    // name; then the new pack is open, with a history of its own.
    void importTheme();

private:
    // What the format's server would refuse, shown before anything is written; false: the
    // user cancelled.
    bool confirmRefusals(const ThemeFormat &format, bool fitting);
    // The lead-in and lines with «Продолжить» and «Отмена»; true: go on.
    bool askToGoOn(const QString &leadIn, const QStringList &lines);

    EditorContext m_context;
    FileCommands &m_files;
    // What a server's pack says of itself and whether its pictures are fitted, as last given:
    // kept while the program runs, never in the pack.
    std::unique_ptr<ServerExportChoice> m_serverChoice;
};
