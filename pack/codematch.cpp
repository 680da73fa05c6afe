#include "codematch.h"

QStringList entryCodes(QStringView smiles)
{
    QStringList codes;
    for (QStringView code : smiles.tokenize(u' ', Qt::SkipEmptyParts))
        codes.append(code.toString());
    return codes;
}

CodeMatcher::CodeMatcher(const QList<SmileItem> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        for (QStringView code :
            QStringView(items.at(i).Smiles).tokenize(u' ', Qt::SkipEmptyParts)) {
            int node = 0;
            for (QChar c : code) {
                const quint64 k = key(node, c.unicode());
                auto it = m_children.constFind(k);
                if (it == m_children.constEnd()) {
                    it = m_children.insert(k, int(m_nodes.size()));
                    m_nodes.append(Node {});
                }
                node = *it;
            }
            if (m_nodes[node].entry < 0)
                m_nodes[node].entry = int(i);
        }
    }
}

int CodeMatcher::entryOf(QStringView code) const
{
    if (code.isEmpty())
        return -1;
    int node = 0;
    for (QChar c : code) {
        node = child(node, c.unicode());
        if (node < 0)
            return -1;
    }
    return m_nodes.at(node).entry;
}

QList<MessagePart> CodeMatcher::split(QStringView message, bool strict) const
{
    QList<MessagePart> parts;
    const auto addText = [&parts](QStringView text) {
        if (!parts.isEmpty() && !parts.last().isCode())
            parts.last().text += text;
        else
            parts.append({ text.toString(), -1 });
    };
    const qsizetype size = message.size();
    qsizetype at = 0;
    while (at < size) {
        qsizetype matchEnd = -1;
        int matchEntry = -1;
        if (!strict || at == 0 || message[at - 1].isSpace()) {
            int node = 0;
            for (qsizetype end = at; end < size;) {
                node = child(node, message[end].unicode());
                if (node < 0)
                    break;
                ++end;
                const int entry = m_nodes.at(node).entry;
                if (entry >= 0 && (!strict || end == size || message[end].isSpace())) {
                    matchEnd = end;
                    matchEntry = entry;
                }
            }
        }
        if (matchEntry >= 0) {
            parts.append({ message.sliced(at, matchEnd - at).toString(), matchEntry });
            at = matchEnd;
        } else {
            addText(message.sliced(at, 1));
            ++at;
        }
    }
    return parts;
}

QList<MessagePart> matchCodes(const QList<SmileItem> &items, QStringView message, bool strict)
{
    return CodeMatcher(items).split(message, strict);
}
