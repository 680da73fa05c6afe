// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packreader.h"

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <functional>

// The rows of lst_Main as the reader and Add make them; labels are spelled out only for the
// rows the view shows.
// A text colour between text and base that still reads at a contrast of 4.5:1 or more against
// base (text itself where even that falls short).
QColor mutedTextColor(const QColor &text, const QColor &base);

class EntryRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit EntryRowModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Rows are dragged to be moved within the list, and carry only their place.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // The row a drag of this model's own carries; -1 for any other drag.
    int draggedRow(const QMimeData *data) const;

    QString label(int row) const;
    EntryRow row(int row) const { return m_rows.value(row); }
    void setRows(const QList<EntryRow> &rows);
    void appendRow(const EntryRow &row);
    void insertRowList(int at, const QList<EntryRow> &rows);
    void removeRowRange(int at, int count);
    // The row from ends at index to; the others close up behind it.
    void moveRowTo(int from, int to);

    // Rows whose entry is hidden are drawn in mutedColor and font; the label stays as it is.
    void setHiddenLookup(std::function<bool(int row)> isHidden);
    void setHiddenLook(const QColor &mutedColor, const QFont &font);
    // The entry of row changed how it is drawn.
    void refreshRow(int row);
    // Rows whose entry a server checked for would refuse are tinted, the reasons their tooltip;
    // an empty text: no mark.
    void setMarkLookup(std::function<QString(int row)> refusals);
    void setMarkColor(const QColor &color) { m_markColor = color; }
    // Every row's mark may have changed.
    void refreshMarks();

private:
    QList<EntryRow> m_rows;
    std::function<bool(int)> m_isHidden;
    std::function<QString(int)> m_refusals;
    QColor m_markColor;
    QColor m_mutedColor;
    QFont m_hiddenFont;
    // Tells this list's drags from those of another window, or another program.
    const QByteArray m_dragToken;
};
