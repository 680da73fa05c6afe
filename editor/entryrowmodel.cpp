#include "entryrowmodel.h"

EntryRowModel::EntryRowModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int EntryRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EntryRowModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_rows.at(index.row()).label();
}

QString EntryRowModel::label(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).label() : QString();
}

void EntryRowModel::setRows(const QList<EntryRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void EntryRowModel::appendRow(const EntryRow &row)
{
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(row);
    endInsertRows();
}

void EntryRowModel::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    endRemoveRows();
}
