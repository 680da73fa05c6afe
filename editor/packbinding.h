// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editorcontext.h"
#include "headerfield.h"

#include <QObject>
#include <QString>

class EditHistory;
class QLineEdit;
struct EntryRow;
struct MainWindowUi;

// The boxes and the list mirror the pack: they follow every edit PackEdits reports, and the
// user's own changes to them become steps of the history. Showing a value is never an edit.
class PackBinding : public QObject
{
    Q_OBJECT

public:
    PackBinding(const EditorContext &context, MainWindowUi &ui, EditHistory &history);

    // Every header box shows its field.
    void showHeader();
    // A box's change: its text goes into its header field or into the current entry. Only a
    // text that differs is an edit.
    void boxChanged(QLineEdit *box);
    // The hidden check box, clicked: the current entry takes the flag.
    void hiddenToggled(bool hidden);
    // Makes row current as the user's selection would.
    void selectRow(int row);
    // The list's selection handler: the entry of row becomes current and is shown.
    void rowChosen(int row);
    // The current entry's boxes and flag follow an edit made to it in place: only boxes whose
    // text differs are set, and there is no picture check, as after typing.
    void refreshEntry();
    bool hasCurrentEntry() const;

    // The list's rows, as the reader or New make them; no handler runs.
    void showRows(const QList<EntryRow> &rows);
    void appendRow(const EntryRow &row);
    int rowCount() const;
    // The row that shows entry index, as Delete must give it back.
    EntryRow rowOf(int index) const;
    // No entry shown: no row, empty entry boxes, no picture.
    void clearEntries();
    // The list takes the focus, where it can.
    void focusList();

private:
    // Shows text in box; its change handler does not run.
    void showText(QLineEdit *box, const QString &text);
    // The current entry's fields, flag and picture.
    void showEntry();
    void headerChanged(HeaderField field);
    void entryChanged(int index, bool hiddenChanged);
    void currentChanged(int index);
    void entriesInserted(int first, const QList<EntryRow> &rows);
    void entriesRemoved(int first, int count);
    void entryMoved(int from, int to);
    void showHidden(bool hidden);
    void checkPicture();

    EditorContext m_context;
    MainWindowUi &m_ui;
    EditHistory &m_history;
};
