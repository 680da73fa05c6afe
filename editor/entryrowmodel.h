#pragma once

#include "packreader.h"

#include <QAbstractListModel>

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
    void setRows(const QList<EntryRow> &rows);
    void appendRow(const EntryRow &row);
    void removeRow(int row);

private:
    QList<EntryRow> m_rows;
};
