#include "codematch.h"

#include <algorithm>

QStringList entryCodes(QStringView smiles)
{
    QStringList codes;
    for (QStringView code : smiles.tokenize(u' ', Qt::SkipEmptyParts))
        codes.append(code.toString());
    return codes;
}

CodeMatcher::CodeMatcher(const QList<SmileItem> &items)
    : m_items(items)
{
    m_entryOf.reserve(m_items.size() * 2);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        for (QStringView code :
            QStringView(m_items.at(i).Smiles).tokenize(u' ', Qt::SkipEmptyParts)) {
            if (m_entryOf.contains(code))
                continue;
            m_entryOf.insert(code, int(i));
            QList<qsizetype> &lengths = m_lengths[code.front().unicode()];
            if (!lengths.contains(code.size()))
                lengths.insert(std::upper_bound(lengths.cbegin(), lengths.cend(), code.size(),
                                   std::greater<qsizetype>()),
                    code.size());
        }
    }
}

int CodeMatcher::entryOf(QStringView code) const
{
    return m_entryOf.value(code, -1);
}

QList<MessagePart> CodeMatcher::split(QStringView message, bool strict) const
{
    QList<MessagePart> parts;
    const qsizetype size = message.size();
    qsizetype at = 0;
    while (at < size) {
        qsizetype matched = 0;
        int entry = -1;
        const auto lengths = m_lengths.constFind(message[at].unicode());
        if (lengths != m_lengths.constEnd() && (!strict || at == 0 || message[at - 1].isSpace())) {
            for (qsizetype length : *lengths) {
                const qsizetype end = at + length;
                if (end > size || (strict && end < size && !message[end].isSpace()))
                    continue;
                entry = m_entryOf.value(message.sliced(at, length), -1);
                if (entry >= 0) {
                    matched = length;
                    break;
                }
            }
        }
        if (entry >= 0) {
            parts.append({ message.sliced(at, matched).toString(), entry });
            at += matched;
            continue;
        }
        if (parts.isEmpty() || parts.last().isCode())
            parts.append({ QString(), -1 });
        parts.last().text += message[at];
        ++at;
    }
    return parts;
}

QList<MessagePart> matchCodes(const QList<SmileItem> &items, QStringView message, bool strict)
{
    return CodeMatcher(items).split(message, strict);
}
