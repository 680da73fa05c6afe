// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"
#include "edithistory.h"
#include "editorcontext.h"
#include "entrycommands.h"
#include "entryfinder.h"
#include "filecommands.h"
#include "mainwindowui.h"
#include "packbinding.h"
#include "publishcommands.h"
#include "smilepack.h"
#include "themecommands.h"
#include "uitexts.h"
#include "windowstates.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

class frm_About;
class PreviewWindow;
class TargetMarks;
class UnusedPicturesDialog;

// The editor's one window: it owns the open pack for the life of the process and wires the
// parts that show and edit it.
class frm_Main : public QMainWindow
{
    Q_OBJECT

public:
    frm_Main(const Desktop &desktop, const QString &langFile, QWidget *parent = nullptr);

    const SmilePack &pack() const { return m_pack; }
    QString fileMenuCaption() const;

    // The commands of the menus, callable as the menus call them.
    void openPack() { m_files.openPack(); }
    // Opens fileName as Open does after its dialog (a file named at start, dropped, handed over).
    // Asks first about unsaved changes, as Open does.
    // An archive (.zip, .tar.gz) is unpacked first, into a folder the user confirms.
    void openPackFile(const QString &fileName);
    void savePack() { m_files.savePack(); }
    void savePackAs() { m_files.savePackAs(); }
    void newPack() { m_files.newPack(); }
    void closePack() { m_files.closePack(); }
    void exportTheme()
    {
        // Called from code too: without a pack there is nothing to export.
        if (m_states.packOpen())
            m_themes.exportTheme();
    }
    void importTheme() { m_themes.importTheme(); }
    void bundlePack()
    {
        if (m_states.packOpen())
            m_publish.bundlePack();
    }
    // Quit closes the window, which asks first about unsaved changes.
    void quit();
    void addSmile() { m_entries.addSmile(); }
    void deleteSmile() { m_entries.deleteSmile(); }
    void pickPicture() { m_entries.pickPicture(); }
    void undo();
    void redo();
    void showAbout();
    void showPreview();
    // The pictures of the pack's folder that no entry names, offered for adding.
    void showUnusedPictures();
    // «Проверить для…»: the servers whose refusals the list marks, kept while the program runs.
    void chooseTargets();
    TargetMarks &targetMarks() const { return *m_marks; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The preview follows every edit of the pack.
    void connectPreview();
    void connectHandlers();
    void connectPackWork();
    void historyRestarted();
    void connectTargetMarks();
    // The box under the picture says what the servers checked for refuse of the current entry.
    void showRefusals();

    SmilePack m_pack;
    Desktop m_desktop;
    MainWindowUi ui;
    UiTexts m_texts;
    EditorContext m_context;
    EditHistory m_history;
    PackBinding m_binding;
    WindowStates m_states;
    EntryCommands m_entries;
    FileCommands m_files;
    ThemeCommands m_themes;
    PublishCommands m_publish;
    EntryFinder m_finder;
    frm_About *m_about = nullptr;
    PreviewWindow *m_preview = nullptr;
    QPointer<UnusedPicturesDialog> m_unused;
    TargetMarks *const m_marks;
};
