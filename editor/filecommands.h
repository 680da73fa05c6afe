#pragma once

#include "editorcontext.h"
#include "filedialog.h"

#include <optional>

class EventModel;
class WindowStates;
struct LoadResult;

// Open, Save, Save As, New and Close, with their error report.
class FileCommands
{
public:
    FileCommands(const EditorContext &context, EventModel &events, WindowStates &states);

    void openPack();
    void savePack();
    void savePackAs();
    void newPack();
    void closePack();

private:
    std::optional<FileDialog::Choice> askPackFile(bool save);
    void takeFileNames(const FileDialog::Choice &choice);
    void applyLoadResult(const LoadResult &result);
    // The number alone in a message box; the dialog's cancel is silent.
    void report(int errorNumber);

    EditorContext m_context;
    EventModel &m_events;
    WindowStates &m_states;
};
