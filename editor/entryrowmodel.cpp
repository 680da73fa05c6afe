// SPDX-License-Identifier: GPL-3.0-or-later
#include "entryrowmodel.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor &color)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF())
        + 0.0722 * channel(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor mutedTextColor(const QColor &text, const QColor &base)
{
    constexpr double Wanted = 4.5;
    // From halfway towards the text colour, until it reads well enough.
    for (int step = 10; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(float(base.redF() + (text.redF() - base.redF()) * t),
            float(base.greenF() + (text.greenF() - base.greenF()) * t),
            float(base.blueF() + (text.blueF() - base.blueF()) * t));
        if (contrast(mixed, base) >= Wanted)
            return mixed;
    }
    return text;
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
    if ((role == Qt::ToolTipRole || role == Qt::BackgroundRole) && m_refusals) {
        const QString refusals = m_refusals(index.row());
        if (refusals.isEmpty())
            return {};
        return role == Qt::ToolTipRole ? QVariant(refusals) : QVariant(m_markColor);
    }
    if ((role == Qt::ForegroundRole || role == Qt::FontRole) && m_isHidden
        && m_isHidden(index.row()))
        return role == Qt::ForegroundRole ? QVariant(m_mutedColor) : QVariant(m_hiddenFont);
    return {};
}

void EntryRowModel::setHiddenLookup(std::function<bool(int)> isHidden)
{
    m_isHidden = std::move(isHidden);
}

void EntryRowModel::setHiddenLook(const QColor &mutedColor, const QFont &font)
{
    m_mutedColor = mutedColor;
    m_hiddenFont = font;
    if (!m_rows.isEmpty())
        emit dataChanged(
            index(0), index(int(m_rows.size()) - 1), { Qt::ForegroundRole, Qt::FontRole });
}

void EntryRowModel::refreshRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { Qt::ForegroundRole, Qt::FontRole });
}

void EntryRowModel::setMarkLookup(std::function<QString(int)> refusals)
{
    m_refusals = std::move(refusals);
    refreshMarks();
}

void EntryRowModel::refreshMarks()
{
    if (!m_rows.isEmpty())
        emit dataChanged(
            index(0), index(int(m_rows.size()) - 1), { Qt::ToolTipRole, Qt::BackgroundRole });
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
