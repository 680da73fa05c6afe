#include "entrylist.h"

#include "entryrowmodel.h"

#include <QScopedValueRollback>

EntryList::EntryList(QWidget *parent)
    : QListView(parent)
    , m_model(new EntryRowModel(this))
{
    setModel(m_model);
    // Every row has the same height: the view then lays out 32,767 rows without measuring each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (!m_silent && current.isValid())
                emit rowChosen(current.row());
        });
}

int EntryList::rowCount() const
{
    return m_model->rowCount();
}

QString EntryList::rowText(int row) const
{
    return m_model->label(row);
}

EntryRow EntryList::row(int row) const
{
    return m_model->row(row);
}

int EntryList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EntryList::setRows(const QList<EntryRow> &rows)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->setRows(rows);
}

void EntryList::appendRow(const EntryRow &row)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->appendRow(row);
}

void EntryList::insertRow(int at, const EntryRow &row)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->insertRow(at, row);
}

void EntryList::removeRow(int row)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->removeRow(row);
}

void EntryList::clearRows()
{
    QScopedValueRollback silent(m_silent, true);
    m_model->setRows({});
}

void EntryList::setHiddenLookup(std::function<bool(int)> isHidden)
{
    m_model->setHiddenLookup(
        std::move(isHidden), palette().color(QPalette::Disabled, QPalette::Text));
}

void EntryList::refreshRow(int row)
{
    m_model->refreshRow(row);
}

void EntryList::makeCurrent(int row)
{
    QScopedValueRollback silent(m_silent, true);
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
