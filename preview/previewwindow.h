#pragma once

#include "codematch.h"

#include <QWidget>

class ConflictModel;
class MessageView;
class PickerGrid;
class PictureCache;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
struct SmilePack;

// The pack as chat will show it: the picker, a message typed to try the codes, and the code
// conflicts. Not modal; it reads the pack the main window owns and follows every edit.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // Cells in a row when the pack names no WindowSize, and at most so many rows in view.
    static constexpr int DefaultColumns = 8;
    static constexpr int DefaultRows = 6;

    PreviewWindow(const SmilePack *pack, QWidget *parent);

    // Everything may have changed: another pack, entries added, removed or moved.
    void packChanged();
    // A header field changed.
    void headerChanged();
    // A field of entry changed. A change in the number of entries reads everything again.
    void entryChanged(int entry);

signals:
    // The user picked entry (a cell, a picture of the message, a conflict line).
    void entryChosen(int entry);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool deferred();
    void readEntries();
    void readCodes();
    void readHeader();
    void renderMessage();
    void showButton();
    void buttonFrameChanged(const QString &path);

    const SmilePack *const m_pack;
    PictureCache *const m_pictures;
    QLabel *const m_button;
    PickerGrid *const m_grid;
    QLineEdit *const m_message;
    QCheckBox *const m_strict;
    MessageView *const m_rendered;
    QLabel *const m_conflictsTitle;
    ConflictModel *const m_conflicts;
    QListView *const m_conflictList;

    // Made from the entries as they were at the last change of codes; what an edit changed is
    // told against its copy of them.
    CodeMatcher m_matcher;
    QString m_buttonPath;
    bool m_stale = true; // changes came while the window was hidden
};
