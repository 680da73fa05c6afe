#include "codeconflicts.h"

#include "codematch.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

QList<CodeConflict> findCodeConflicts(const QList<SmileItem> &items)
{
    QList<CodeConflict> conflicts;
    QHash<QString, int> firstEntry;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int entry = int(i);
        const SmileItem &item = items.at(i);
        const QStringList codes = entryCodes(item.Smiles);
        if (codes.isEmpty())
            conflicts.append({ CodeConflict::Kind::NoCode, entry, QString(), -1 });
        QSet<QString> seen;
        QSet<QString> repeated;
        for (const QString &code : codes) {
            if (seen.contains(code)) {
                if (!repeated.contains(code)) {
                    repeated.insert(code);
                    conflicts.append({ CodeConflict::Kind::Repeated, entry, code, -1 });
                }
                continue;
            }
            seen.insert(code);
            const auto first = firstEntry.constFind(code);
            if (first == firstEntry.constEnd())
                firstEntry.insert(code, entry);
            else
                conflicts.append({ CodeConflict::Kind::Shared, entry, code, *first });
        }
        // An empty paste sends nothing, so there is nothing that fails to turn back.
        if (!item.PasteSmile.isEmpty() && !seen.contains(item.PasteSmile))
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
