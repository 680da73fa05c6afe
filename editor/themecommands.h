#pragma once

#include "editorcontext.h"

#include <QStringList>

class FileCommands;

// Export to and import from other chat programs' themes, through the same code as the
// command-line tool; what a format could not carry is shown in one box.
class ThemeCommands
{
public:
    ThemeCommands(const EditorContext &context, FileCommands &files);

    // One save dialog, one filter per format: the chosen name is the theme's package, and the
    // theme's folder of the same name is written beside it.
    void exportTheme();
    // The unsaved-changes question, the theme (an index file or a package), the new pack's
    // name; then the new pack is open, with a history of its own.
    void importTheme();

private:
    EditorContext m_context;
    FileCommands &m_files;
};
