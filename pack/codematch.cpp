#include "codematch.h"

#include <algorithm>

QStringList entryCodes(QStringView smiles)
{
    QStringList codes;
    forEachCode(smiles, [&codes](QStringView code) { codes.append(code.toString()); });
    return codes;
}

CodeMatcher::CodeMatcher(const QList<SmileItem> &items, QList<int> *firstEntries)
    : m_items(items)
{
    m_entryOf.reserve(m_items.size() * 2);
    if (firstEntries) {
        firstEntries->clear();
        firstEntries->reserve(m_items.size() * 2);
    }
    std::bitset<256> shortLengths;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        forEachCode(m_items.at(i).Smiles, [&](QStringView code) {
            int &entry = m_entryOf[Code { code }].index;
            if (firstEntries)
                firstEntries->append(entry >= 0 ? entry : int(i));
            if (entry >= 0)
                return;
            entry = int(i);
            m_starts.set(code.front().unicode());
            const qsizetype length = code.size();
            if (length < qsizetype(shortLengths.size()) ? !shortLengths.test(length)
                                                        : !m_lengths.contains(length)) {
                if (length < qsizetype(shortLengths.size()))
                    shortLengths.set(length);
                m_lengths.append(length);
            }
        });
    }
    std::sort(m_lengths.begin(), m_lengths.end(), std::greater<qsizetype>());
}

QList<MessagePart> CodeMatcher::split(QStringView message, bool strict) const
{
    QList<MessagePart> parts;
    const qsizetype size = message.size();
    qsizetype at = 0;
    while (at < size) {
        qsizetype matched = 0;
        int entry = -1;
        if (m_starts.test(message[at].unicode())
            && (!strict || at == 0 || message[at - 1].isSpace())) {
            for (qsizetype length : m_lengths) {
                const qsizetype end = at + length;
                if (end > size || (strict && end < size && !message[end].isSpace()))
                    continue;
                entry = entryOf(message.sliced(at, length));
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
