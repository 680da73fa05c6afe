#pragma once

#include "codeconflicts.h"

#include <QAbstractListModel>

// The code conflicts of a pack as list rows; a row's text is made only when it is shown, so
// a pack with tens of thousands of conflicts lists them at once.
class ConflictModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // items: the entries the conflicts were found in, kept to read their codes from.
    void setConflicts(QList<CodeConflict> conflicts, QList<SmileItem> items);
    const QList<CodeConflict> &conflicts() const { return m_conflicts; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString text(const CodeConflict &conflict) const;

private:
    QList<CodeConflict> m_conflicts;
    QList<SmileItem> m_items;
};
