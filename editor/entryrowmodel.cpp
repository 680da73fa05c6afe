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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).label();
    if (role == Qt::ForegroundRole && m_isHidden && m_isHidden(index.row()))
        return m_mutedColor;
    return {};
}

void EntryRowModel::setHiddenLookup(std::function<bool(int)> isHidden, const QColor &mutedColor)
{
    m_isHidden = std::move(isHidden);
    m_mutedColor = mutedColor;
}

void EntryRowModel::refreshRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { Qt::ForegroundRole });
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
    insertRow(int(m_rows.size()), row);
}

void EntryRowModel::insertRow(int at, const EntryRow &row)
{
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, row);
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
