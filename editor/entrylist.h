// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>

#include <functional>

class EntryRowModel;
struct EntryRow;

// lst_Main: one row per entry. Rows change only through the calls below, which never run the
// selection handler; only the user's own moves are reported through rowChosen.
class EntryList : public QListView
{
    Q_OBJECT

public:
    explicit EntryList(QWidget *parent);

    int rowCount() const;
    QString rowText(int row) const;
    EntryRow row(int row) const;
    int currentRow() const;

    void setRows(const QList<EntryRow> &rows);
    void appendRow(const EntryRow &row);
    void insertRowList(int at, const QList<EntryRow> &rows);
    void removeRowRange(int at, int count);
    void moveRow(int from, int to);
    void clearRows();
    // Makes row current and selected without reporting it.
    void makeCurrent(int row);
    // Rows of hidden entries are drawn muted and in italics; refreshRow after an entry's flag
    // changed.
    void setHiddenLookup(std::function<bool(int row)> isHidden);
    void refreshRow(int row);
    // Rows a server checked for would refuse are tinted, with the reasons as their tooltip.
    void setMarkLookup(std::function<QString(int row)> refusals);
    void refreshMarks();

signals:
    void rowChosen(int row);
    // The user dragged the row from so that it would stand at index to.
    void rowDragged(int from, int to);
    // Picture files dropped from outside.
    void picturesDropped(const QStringList &files);

protected:
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The look of hidden rows follows the palette and the font.
    void updateHiddenLook();
    // Where a row dropped at pos would stand once the row from is taken out.
    int dropTarget(const QPoint &pos, int from) const;
    bool acceptDrag(QDropEvent *event);

    EntryRowModel *const m_model;
    bool m_silent = false;
};
