#pragma once

#include "editorcontext.h"

#include <QString>

class EditHistory;
class QLineEdit;

// The boxes and the list mirror the pack. A box text or a current row set by code runs its
// handler at once, as the user's own change would, also when the box already showed that text.
class EventModel
{
public:
    explicit EventModel(const EditorContext &context);
    // Where the user's edits are recorded for Undo.
    void setHistory(EditHistory *history) { m_history = history; }

    void setBoxText(QLineEdit *box, const QString &text);
    // A box's change: its text goes into its header field or into the current entry. Only a
    // text that differs is an edit: showing a value must not mark its line changed.
    void boxChanged(QLineEdit *box);
    // The hidden check box, clicked: the current entry takes the flag.
    void hiddenToggled(bool hidden);
    void selectRow(int row);
    // The list's selection handler: the entry of row becomes current and is shown.
    void rowChosen(int row);
    void showEntry();
    // The current entry's boxes and flag follow an edit made to it in place: only boxes whose
    // text differs are set, and there is no picture check, as after typing.
    void refreshEntry();
    bool hasCurrentEntry() const;

private:
    void showHidden(bool hidden);
    void checkPicture();

    EditorContext m_context;
    EditHistory *m_history = nullptr;
};
