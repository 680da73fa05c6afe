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

    void setConflicts(QList<CodeConflict> conflicts);
    const QList<CodeConflict> &conflicts() const { return m_conflicts; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString text(const CodeConflict &conflict);

private:
    QList<CodeConflict> m_conflicts;
};
