#include "codeconflicts.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

using namespace Qt::StringLiterals;

QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items)
{
    QList<int> firstEntries;
    const CodeMatcher matcher(items, &firstEntries);
    return findCodeConflicts(items, firstEntries);
}

QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items, const QList<int> &firstEntries)
{
    QList<CodeConflict> conflicts;
    qsizetype occurrence = 0;
    QVarLengthArray<QStringView, 8> codes;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int entry = int(i);
        const SmileItem &item = items.at(i);
        codes.clear();
        forEachCode(item.Smiles, [&](QStringView code) {
            const auto at = [&codes, code](qsizetype from) {
                return std::find(codes.cbegin() + from, codes.cend(), code) - codes.cbegin();
            };
            const qsizetype firstAt = at(0);
            const qsizetype codeAt = code.data() - item.Smiles.constData();
            const int first = firstEntries.value(occurrence++, -1);
            if (firstAt == codes.size()) {
                if (first >= 0 && first < entry)
                    conflicts.append(
                        { CodeConflict::Kind::Shared, entry, first, codeAt, code.size() });
            } else if (at(firstAt + 1) == codes.size()) {
                // Once for a code however often it is repeated.
                conflicts.append({ CodeConflict::Kind::Repeated, entry, -1, codeAt, code.size() });
            }
            codes.append(code);
        });
        if (codes.isEmpty())
            conflicts.append({ CodeConflict::Kind::NoCode, entry, -1, 0, 0 });
        // An empty paste sends nothing, so there is nothing that fails to turn back.
        if (!item.PasteSmile.isEmpty()
            && std::find(codes.cbegin(), codes.cend(), QStringView(item.PasteSmile))
                == codes.cend())
            conflicts.append(
                { CodeConflict::Kind::PasteNotACode, entry, -1, 0, item.PasteSmile.size() });
    }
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
