#include "entrylist.h"

#include <QScopedValueRollback>
#include <QStringListModel>

EntryList::EntryList(QWidget *parent)
    : QListView(parent)
    , m_model(new QStringListModel(this))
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
    return m_model->index(row).data().toString();
}

int EntryList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EntryList::setRows(const QStringList &rows)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->setStringList(rows);
}

void EntryList::appendRow(const QString &text)
{
    QScopedValueRollback silent(m_silent, true);
    const int row = m_model->rowCount();
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row), text);
}

void EntryList::removeRow(int row)
{
    QScopedValueRollback silent(m_silent, true);
    m_model->removeRows(row, 1);
}

void EntryList::clearRows()
{
    QScopedValueRollback silent(m_silent, true);
    m_model->setStringList({});
}

void EntryList::makeCurrent(int row)
{
    QScopedValueRollback silent(m_silent, true);
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
