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

    // Open: the file dialog, then openPackFile.
    void openPack();
    // Reads fileName into a pack of its own and takes it over only when it is good (readable,
    // with an entry): a failed open reports its number and changes nothing.
    void openPackFile(const QString &fileName);
    void savePack();
    void savePackAs();
    void newPack();
    void closePack();

private:
    std::optional<FileDialog::Choice> askPackFile(bool save);
    static void takeFileNames(SmilePack &pack, const FileDialog::Choice &choice);
    void showLoaded(const LoadResult &result);
    // The number alone in a message box; the dialog's cancel is silent.
    void report(int errorNumber);

    EditorContext m_context;
    EventModel &m_events;
    WindowStates &m_states;
};
