// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QSize>
#include <QString>

class PictureCache;
struct SmileItem;

// Chat's picker: one cell per shown entry, in rows of a fixed number of columns, so many rows
// in view and a scroll bar past them. Only the cells in view are drawn, and only their
// pictures are read.
class PickerGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    PickerGrid(PictureCache *pictures, QWidget *parent = nullptr);

    // entries: indices into items, in the order the cells show them. items must outlive the
    // grid's use of it; the window gives it the pack's own table.
    void setEntries(const QList<SmileItem> *items, QList<int> entries);
    void setShape(QSize cell, int columns, int rows);
    void setCurrentEntry(int entry);
    // The tooltip of a cell whose entry has no code.
    void setNoCodesText(const QString &text) { m_noCodes = text; }
    // Redraws the cell of entry, when it has one.
    void updateEntry(int entry);
    // The same when what the cell shows (its picture, or the code in its place) changed.
    void entryEdited(int entry);

    const QList<int> &entries() const { return m_entries; }
    QSize cellSize() const { return m_cell; }
    int columns() const { return m_columns; }
    int visibleRows() const { return m_rows; }
    // The cell at a point of the viewport, -1 for none; and a cell's place in the viewport.
    int cellAt(QPoint point) const;
    QRect cellRect(int cell) const;
    int cellOfEntry(int entry) const;
    // What the cell's tooltip and its accessible name say: its entry's codes.
    QString cellCodes(int cell) const;

signals:
    void entryClicked(int entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int totalRows() const;
    void layOut();
    void updateCell(int cell);
    void pictureChanged(const QString &path);
    void tellOnScreen();
    QList<int> cellsInView() const;

    PictureCache *const m_pictures;
    const QList<SmileItem> *m_items = nullptr;
    QString m_noCodes;
    QList<int> m_entries;
    QSize m_cell { 25, 25 };
    int m_columns = 8;
    int m_rows = 5;
    int m_current = -1; // entry
    int m_hover = -1; // cell
    int m_pressed = -1; // cell
    // What the cells in view showed when last drawn, from m_drawnFirst on.
    struct Drawn
    {
        QString path;
        QString pasteSmile;
    };
    int m_drawnFirst = 0;
    QList<Drawn> m_drawn;
};
