#include "entryrowmodel.h"

#include <QMimeData>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString RowMimeType = u"application/x-grinwright-entry-row"_s;

} // namespace

EntryRowModel::EntryRowModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_dragToken(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{ }

Qt::ItemFlags EntryRowModel::flags(const QModelIndex &index) const
{
    // Rows go between rows, never onto one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList EntryRowModel::mimeTypes() const
{
    return { RowMimeType };
}

QMimeData *EntryRowModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.size() != 1 || !checkIndex(indexes.first(), CheckIndexOption::IndexIsValid))
        return nullptr;
    auto *data = new QMimeData;
    data->setData(RowMimeType, m_dragToken + ' ' + QByteArray::number(indexes.first().row()));
    return data;
}

int EntryRowModel::draggedRow(const QMimeData *data) const
{
    if (!data || !data->hasFormat(RowMimeType))
        return -1;
    const QByteArray carried = data->data(RowMimeType);
    const qsizetype space = carried.indexOf(' ');
    if (space < 0 || carried.first(space) != m_dragToken)
        return -1;
    bool ok = false;
    const int row = carried.mid(space + 1).toInt(&ok);
    return ok && row >= 0 && row < m_rows.size() ? row : -1;
}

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

void EntryRowModel::insertRowList(int at, const QList<EntryRow> &rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    m_rows.insert(at, rows.size(), EntryRow {});
    std::copy(rows.begin(), rows.end(), m_rows.begin() + at);
    endInsertRows();
}

void EntryRowModel::removeRowRange(int at, int count)
{
    if (count <= 0 || at < 0 || at + count > m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), at, at + count - 1);
    m_rows.remove(at, count);
    endRemoveRows();
}

void EntryRowModel::moveRowTo(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return;
    // The model's destination is the row the moved one goes before, counted before the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_rows.move(from, to);
    endMoveRows();
}
