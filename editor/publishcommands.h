// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editorcontext.h"

#include <QPointer>
#include <QStringList>

class FileCommands;
class PackBinding;
class QWidget;
class SheetSaving;

// Sharing a pack through the same code as the command-line tool: one archive of it to
// publish, an archive unpacked and opened, a contact sheet of its smileys.
class PublishCommands
{
public:
    // rows: the list's rows, whose numbers name the entries in a refusal.
    PublishCommands(const EditorContext &context, FileCommands &files, const PackBinding &rows);

    // Saves first when there are unsaved edits (the unsaved-changes question), then packs what
    // is on disk into the archive the save dialog names; the pack's problems in one box.
    void bundlePack();
    // The unsaved-changes question, then unpackAndOpen.
    void openArchive(const QString &archive);
    // The folder to unpack into (proposed: one named after the archive, beside it), then the
    // pack opens as Open opens one.
    void unpackAndOpen(const QString &archive);
    // The open pack, unsaved edits included, hidden entries too when asked, as a picture or
    // a page the save dialog names; drawn and written off the window's thread, its progress
    // over the window over.
    void saveSheet(QWidget *over, bool withHidden);

private:
    EditorContext m_context;
    FileCommands &m_files;
    const PackBinding &m_rows;
    QPointer<SheetSaving> m_sheet;
};
