// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editorcontext.h"
#include "filedialog.h"

#include <functional>
#include <memory>
#include <optional>

class EditHistory;
class PackBinding;
class Staging;
class WindowStates;
struct LoadResult;
struct PackError;

// Open, Save, Save As, New and Close, with their error report and the question that guards
// unsaved changes.
class FileCommands
{
public:
    FileCommands(const EditorContext &context, PackBinding &binding, WindowStates &states,
        EditHistory &history);

    // Open: the question, the file dialog, then the file.
    void openPack();
    // The question, then reads fileName into a pack of its own and takes it over only when it
    // is good (readable, with an entry): a failed open reports its number and changes nothing.
    void openPackFile(const QString &fileName);
    // True when the pack was written.
    bool savePack();
    bool savePackAs();
    void newPack();
    void closePack();

    // True when the open pack may be replaced or dropped: nothing is unsaved, or the user
    // answered Don't save, or Save and the save went through.
    bool maySetPackAside();
    // What openPackFile does after its question, for a caller that asked it already.
    void loadPackFile(const QString &fileName);
    // Why Open would refuse the file (unreadable, or without an entry to show); no error when
    // it would open it.
    static PackError refusalOf(const QString &fileName);
    // The file dialog over pack files (and archives of packs, for Open once an opener is set),
    // titled as given. A name chosen to save under that has no ending gets ".asl", so that
    // Open's filter, bundle and unpack know it for a pack.
    std::optional<FileDialog::Choice> askPackFile(bool save, const QString &title = QString());
    // What Open does with an archive chosen in its dialog, after its question.
    void setArchiveOpener(std::function<void(const QString &)> opener)
    {
        m_openArchive = std::move(opener);
    }

private:
    static void takeFileNames(SmilePack &pack, const FileDialog::Choice &choice);
    static PackError readForOpen(const QString &fileName, SmilePack &loaded, LoadResult &result);
    void showLoaded(const LoadResult &result);
    // Saved into another folder, the pictures found from the pack's folder and not from there:
    // the question, then copied beside the new file (copies holds them until the pack is
    // written) or left as they are. False when the user cancelled or the copy failed.
    bool bringPictures(const FileDialog::Choice &choice, std::unique_ptr<Staging> &copies);
    // SavePack to PackFile; a failure is reported, a success leaves nothing unsaved.
    bool writePack();
    // The number alone in a message box; the dialog's cancel is silent.
    void report(int errorNumber);

    EditorContext m_context;
    PackBinding &m_binding;
    WindowStates &m_states;
    EditHistory &m_history;
    std::function<void(const QString &)> m_openArchive;
};
