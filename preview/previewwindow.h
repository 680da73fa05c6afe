// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeindex.h"
#include "uitexts.h"
#include "windowsize.h"

#include <QFutureWatcher>
#include <QWidget>
#include <memory>
#include <optional>

class ConflictList;
class MessageView;
class PickerGrid;
class PictureCache;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
    // Packs of up to so many entries have their codes indexed at once; larger ones on a worker
    // thread, so that the picker shows without waiting for tens of thousands of codes.
    static constexpr qsizetype IndexAtOnce = 4096;

    // Its texts are the editor's, in the interface's language.
    PreviewWindow(const SmilePack *pack, QWidget *parent, const UiTexts &texts = UiTexts());

    // Everything may have changed: another pack, entries added, removed or moved.
    void packChanged();
    // A header field changed.
    void headerChanged();
    // A field of entry changed. A change in the number of entries reads everything again.
    void entryChanged(int entry);
    // Opens beside main, away from its boxes (those right of boxesLeft, in main's
    // coordinates), with the focus in the message box.
    void showBeside(QWidget *main, int boxesLeft);
    // False while a worker indexes the codes: the message shows as text, the conflicts follow.
    bool codesReady() const { return m_codes.has_value(); }
    // The caption of the button that asks for a contact sheet of the pack.
    void setSheetCaption(const QString &caption);

signals:
    // The user picked entry (a cell, a picture of the message, a conflict line).
    void entryChosen(int entry);
    // The user asked to save the pack's smileys as a picture, the hidden ones too or not.
    void sheetWanted(bool withHidden);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool deferred();
    void readEntries();
    void readHeader();
    void indexCodes();
    void codesIndexed(CodeIndex codes);
    void codesChanged();
    bool messageShows(int entry) const;
    void renderMessage();
    void showButton();
    void buttonFrameChanged(const QString &path);

    const SmilePack *const m_pack;
    const UiTexts m_texts;
    PictureCache *const m_pictures;
    QLabel *const m_button;
    QPushButton *const m_saveSheet;
    QCheckBox *const m_sheetHidden;
    PickerGrid *const m_grid;
    QLineEdit *const m_message;
    QCheckBox *const m_strict;
    MessageView *const m_rendered;
    QLabel *const m_conflictsTitle;
    ConflictList *const m_conflictList;

    // The pack's codes as the preview last heard of them; none while a worker indexes them.
    std::optional<CodeIndex> m_codes;
    QFutureWatcher<CodeIndex> *m_indexing = nullptr;
    bool m_codesBehind = false; // entries changed while the worker indexed
    qsizetype m_entryCount = 0; // as the picker last read them

    // What the window shows of the header, so that an edit elsewhere costs nothing here.
    std::shared_ptr<const PackSource> m_source;
    std::optional<WindowSize> m_windowSize;
    QString m_buttonCode;
    int m_buttonEntry = -1;
    QString m_buttonPath;
    bool m_buttonShown = false;
    bool m_stale = true; // changes came while the window was hidden
    bool m_placed = false; // placed once; afterwards where the user left it
};
