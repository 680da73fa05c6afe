#pragma once

#include "packreader.h"

#include <QAbstractListModel>
#include <QColor>
#include <functional>

// The rows of lst_Main as the reader and Add make them; labels are spelled out only for the
// rows the view shows.
class EntryRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit EntryRowModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QString label(int row) const;
    EntryRow row(int row) const { return m_rows.value(row); }
    void setRows(const QList<EntryRow> &rows);
    void appendRow(const EntryRow &row);
    void insertRow(int at, const EntryRow &row);
    void removeRow(int row);

    // Rows whose entry is hidden are drawn in mutedColor; the label stays as it is.
    void setHiddenLookup(std::function<bool(int row)> isHidden, const QColor &mutedColor);
    // The entry of row changed how it is drawn.
    void refreshRow(int row);

private:
    QList<EntryRow> m_rows;
    std::function<bool(int)> m_isHidden;
    QColor m_mutedColor;
};
