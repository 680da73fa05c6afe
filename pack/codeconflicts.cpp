#include "codeconflicts.h"

#include "codematch.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

using namespace Qt::StringLiterals;

QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items)
{
    QList<CodeConflict> conflicts;
    // Views into the items' own strings: a large pack has tens of thousands of codes, and
    // none needs a copy of its own unless it is reported.
    QHash<QStringView, int> firstEntry;
    firstEntry.reserve(items.size() * 2);
    QVarLengthArray<QStringView, 8> codes;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int entry = int(i);
        const SmileItem &item = items.at(i);
        codes.clear();
        for (QStringView code : QStringView(item.Smiles).tokenize(u' ', Qt::SkipEmptyParts)) {
            const auto seen = std::find(codes.cbegin(), codes.cend(), code);
            if (seen != codes.cend()) {
                // Once for a code however often it is repeated.
                if (std::find(seen + 1, codes.cend(), code) == codes.cend())
                    conflicts.append({ CodeConflict::Kind::Repeated, entry, code.toString(), -1 });
                codes.append(code);
                continue;
            }
            codes.append(code);
            const auto first = firstEntry.constFind(code);
            if (first == firstEntry.constEnd())
                firstEntry.insert(code, entry);
            else
                conflicts.append({ CodeConflict::Kind::Shared, entry, code.toString(), *first });
        }
        if (codes.isEmpty())
            conflicts.append({ CodeConflict::Kind::NoCode, entry, QString(), -1 });
        // An empty paste sends nothing, so there is nothing that fails to turn back.
        if (!item.PasteSmile.isEmpty()
            && std::find(codes.cbegin(), codes.cend(), QStringView(item.PasteSmile))
                == codes.cend())
            conflicts.append({ CodeConflict::Kind::PasteNotACode, entry, item.PasteSmile, -1 });
    }
    return conflicts;
}

QString conflictMessage(const CodeConflict &conflict)
{
    switch (conflict.kind) {
    case CodeConflict::Kind::Shared:
        return u"code \"%1\" already belongs to entry %2, which wins it"_s.arg(conflict.code)
            .arg(conflict.earlierEntry + 1);
    case CodeConflict::Kind::Repeated:
        return u"code \"%1\" listed twice"_s.arg(conflict.code);
    case CodeConflict::Kind::NoCode:
        return u"entry has no code"_s;
    case CodeConflict::Kind::PasteNotACode:
        break;
    }
    return u"pasted code \"%1\" is not one of the entry's codes"_s.arg(conflict.code);
}
