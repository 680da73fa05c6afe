#include "conflictmodel.h"

using namespace Qt::StringLiterals;

void ConflictModel::setConflicts(QList<CodeConflict> conflicts, QList<SmileItem> items)
{
    beginResetModel();
    m_conflicts = std::move(conflicts);
    m_items = std::move(items);
    endResetModel();
}

int ConflictModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_conflicts.size());
}

QVariant ConflictModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_conflicts.size())
        return {};
    return text(m_conflicts.at(index.row()));
}

QString ConflictModel::text(const CodeConflict &conflict) const
{
    const QStringView code = conflictCode(conflict, m_items);
    // Entries are named as the editor's list names them.
    const QString entry = u"Smile № %1: "_s.arg(conflict.entry + 1);
    switch (conflict.kind) {
    case CodeConflict::Kind::Shared:
        return entry
            + u"код «%1» уже есть у Smile № %2, в чате будет его картинка"_s.arg(code).arg(
                conflict.earlierEntry + 1);
    case CodeConflict::Kind::Repeated:
        return entry + u"код «%1» указан дважды"_s.arg(code);
    case CodeConflict::Kind::NoCode:
        return entry + u"нет ни одного кода"_s;
    case CodeConflict::Kind::PasteNotACode:
        break;
    }
    return entry + u"вставляемый код «%1» не входит в его коды"_s.arg(code);
}
