// SPDX-License-Identifier: GPL-3.0-or-later
#include "codeconflicts.h"

#include "codeindex.h"

using namespace Qt::StringLiterals;

QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items)
{
    const CodeIndex index(items);
    QList<CodeConflict> conflicts;
    conflicts.reserve(index.conflictCount());
    for (qsizetype i = 0; i < items.size(); ++i)
        conflicts.append(index.conflictsOf(int(i)));
    return conflicts;
}

QStringView conflictCode(const CodeConflict &conflict, const QList<SmileItem> &items)
{
    if (conflict.entry < 0 || conflict.entry >= items.size())
        return {};
    const SmileItem &item = items.at(conflict.entry);
    const QString &text
        = conflict.kind == CodeConflict::Kind::PasteNotACode ? item.PasteSmile : item.Smiles;
    if (conflict.codeAt < 0 || conflict.codeAt + conflict.codeSize > text.size())
        return {};
    return QStringView(text).sliced(conflict.codeAt, conflict.codeSize);
}

QString conflictMessage(const CodeConflict &conflict, const QList<SmileItem> &items)
{
    const QStringView code = conflictCode(conflict, items);
    switch (conflict.kind) {
    case CodeConflict::Kind::Shared:
        return u"code \"%1\" already belongs to entry %2, which wins it"_s.arg(code).arg(
            conflict.earlierEntry + 1);
    case CodeConflict::Kind::Repeated:
        return u"code \"%1\" listed twice"_s.arg(code);
    case CodeConflict::Kind::NoCode:
        return u"entry has no code"_s;
    case CodeConflict::Kind::PasteNotACode:
        break;
    }
    return u"pasted code \"%1\" is not one of the entry's codes"_s.arg(code);
}
