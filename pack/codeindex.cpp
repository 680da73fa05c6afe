// SPDX-License-Identifier: GPL-3.0-or-later
#include "codeindex.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using Codes = QVarLengthArray<QStringView, 8>;

// Calls f with each code of smiles once, at its first place.
template<typename F> void forEachDistinctCode(QStringView smiles, F f)
{
    Codes seen;
    forEachCode(smiles, [&](QStringView code) {
        if (std::find(seen.cbegin(), seen.cend(), code) != seen.cend())
            return;
        seen.append(code);
        f(code);
    });
}

// Where code stands in smiles, which has it.
QStringView findCode(QStringView smiles, QStringView code)
{
    QStringView found;
    forEachCode(smiles, [&](QStringView c) {
        if (found.isNull() && c == code)
            found = c;
    });
    return found;
}

} // namespace

size_t hashCodeText(QStringView code, size_t seed) noexcept
{
    const char16_t *text = code.utf16();
    qsizetype left = code.size();
    quint64 hash = (quint64(seed) ^ quint64(left)) * 0x9E3779B97F4A7C15ULL;
    for (; left >= 4; left -= 4, text += 4) {
        quint64 word;
        std::memcpy(&word, text, sizeof word);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
    }
    for (; left > 0; --left, ++text)
        hash = (hash ^ *text) * 0xC4CEB9FE1A85EC53ULL;
    // The table takes the low bits: fold the high ones, which every character reached, in.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 29;
    return size_t(hash);
}

CodeIndex::CodeIndex(const QList<SmileItem> &items)
{
    const qsizetype count = items.size();
    m_entries.reserve(count);
    m_owners.reserve(count * 2);
    // The first owner of each code as it stands in each entry, in order: all that counting
    // the conflicts needs, without looking every code up again.
    QList<int> firstOwners;
    firstOwners.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        m_entries.append({ items.at(i).Smiles, items.at(i).PasteSmile });
        // Entries come in order, so each is the last owner of its codes so far.
        forEachDistinctCode(m_entries.last().smiles, [&](QStringView code) {
            Owners &owners = m_owners[Code { code }];
            if (owners.isEmpty())
                noteCode(code);
            owners.append(int(i));
            firstOwners.append(owners.front());
        });
    }
    m_counts.resize(count);
    m_sums.resize(count + 1);
    qsizetype next = 0;
    const auto firstOwner = [&](QStringView) {
        return firstOwners.at(next++);
    };
    for (qsizetype i = 0; i < count; ++i) {
        m_counts[i] = 0;
        forEachConflict(int(i), firstOwner, [this, i](const CodeConflict &) { ++m_counts[i]; });
        m_conflictCount += m_counts[i];
        m_sums[i + 1] += m_counts[i];
        const qsizetype parent = (i + 1) + ((i + 1) & -(i + 1));
        if (parent <= count)
            m_sums[parent] += m_sums[i + 1];
    }
}

void CodeIndex::noteCode(QStringView code)
{
    m_starts.set(code.front().unicode());
    const qsizetype length = code.size();
    if (length < qsizetype(m_shortLengths.size())) {
        if (m_shortLengths.test(length))
            return;
        m_shortLengths.set(length);
    } else if (m_lengths.contains(length)) {
        return;
    }
    m_lengths.insert(
        std::lower_bound(m_lengths.cbegin(), m_lengths.cend(), length, std::greater<qsizetype>()),
        length);
}

int CodeIndex::entryOf(QStringView code) const
{
    const auto it = m_owners.constFind(Code { code });
    return it == m_owners.cend() ? -1 : it->front();
}

template<typename F> void CodeIndex::forEachConflict(int entry, F f) const
{
    forEachConflict(
        entry, [this](QStringView code) { return entryOf(code); }, f);
}

template<typename First, typename F>
void CodeIndex::forEachConflict(int entry, First firstOwner, F f) const
{
    const Entry &item = m_entries.at(entry);
    Codes codes;
    forEachCode(item.smiles, [&](QStringView code) {
        const auto at = [&codes, code](qsizetype from) {
            return std::find(codes.cbegin() + from, codes.cend(), code) - codes.cbegin();
        };
        const qsizetype firstAt = at(0);
        const qsizetype codeAt = code.data() - item.smiles.constData();
        if (firstAt == codes.size()) {
            const int first = firstOwner(code);
            if (first >= 0 && first < entry)
                f(CodeConflict { CodeConflict::Kind::Shared, entry, first, codeAt, code.size() });
        } else if (at(firstAt + 1) == codes.size()) {
            // Once for a code however often it is repeated.
            f(CodeConflict { CodeConflict::Kind::Repeated, entry, -1, codeAt, code.size() });
        }
        codes.append(code);
    });
    if (codes.isEmpty())
        f(CodeConflict { CodeConflict::Kind::NoCode, entry, -1, 0, 0 });
    // An empty paste sends nothing, so there is nothing that fails to turn back.
    if (!item.pasteSmile.isEmpty()
        && std::find(codes.cbegin(), codes.cend(), QStringView(item.pasteSmile)) == codes.cend())
        f(CodeConflict { CodeConflict::Kind::PasteNotACode, entry, -1, 0, item.pasteSmile.size() });
}

int CodeIndex::countConflicts(int entry) const
{
    int count = 0;
    forEachConflict(entry, [&count](const CodeConflict &) { ++count; });
    return count;
}

QList<CodeConflict> CodeIndex::conflictsOf(int entry) const
{
    QList<CodeConflict> conflicts;
    if (entry >= 0 && entry < m_entries.size())
        forEachConflict(entry, [&](const CodeConflict &c) { conflicts.append(c); });
    return conflicts;
}

CodeConflict CodeIndex::conflictAt(qsizetype row) const
{
    if (row < 0 || row >= m_conflictCount)
        return {};
    // The last entry whose conflicts before it number at most row.
    const qsizetype count = m_entries.size();
    qsizetype entry = 0;
    qsizetype left = row;
    for (qsizetype step = std::bit_floor(size_t(count)); step > 0; step /= 2) {
        if (entry + step <= count && m_sums.at(entry + step) <= left) {
            entry += step;
            left -= m_sums.at(entry);
        }
    }
    CodeConflict found;
    forEachConflict(int(entry), [&](const CodeConflict &c) {
        if (left-- == 0)
            found = c;
    });
    return found;
}

QStringView CodeIndex::code(const CodeConflict &conflict) const
{
    if (conflict.entry < 0 || conflict.entry >= m_entries.size())
        return {};
    const Entry &item = m_entries.at(conflict.entry);
    const QString &text
        = conflict.kind == CodeConflict::Kind::PasteNotACode ? item.pasteSmile : item.smiles;
    if (conflict.codeAt < 0 || conflict.codeAt + conflict.codeSize > text.size())
        return {};
    return QStringView(text).sliced(conflict.codeAt, conflict.codeSize);
}

bool CodeIndex::setEntry(int entry, const QString &smiles, const QString &pasteSmile)
{
    Entry &item = m_entries[entry];
    if (item.smiles == smiles && item.pasteSmile == pasteSmile)
        return false;
    // Only the entry itself and the entries that gain or lose the first place of one of its
    // codes change their conflicts; the others name the first owner when they are read.
    Touched touched { entry };
    const QString old = item.smiles; // alive while keys may still view it
    forEachDistinctCode(old, [&](QStringView code) { removeOwner(code, entry, old, touched); });
    item.smiles = smiles;
    item.pasteSmile = pasteSmile;
    forEachDistinctCode(item.smiles, [&](QStringView code) { addOwner(code, entry, touched); });
    for (int t : touched)
        recount(t);
    return true;
}

void CodeIndex::removeOwner(QStringView code, int entry, const QString &oldText, Touched &touched)
{
    const auto it = m_owners.find(Code { code });
    if (it == m_owners.end())
        return;
    Owners &owners = it.value();
    const auto at = std::lower_bound(owners.begin(), owners.end(), entry);
    if (at == owners.end() || *at != entry)
        return;
    const bool wasFirst = at == owners.begin();
    owners.erase(at);
    if (owners.isEmpty()) {
        m_owners.erase(it);
        return;
    }
    if (wasFirst)
        touched.append(owners.front());
    // The key must not view the text that is replaced: it moves to an owner that keeps it.
    const QChar *key = it.key().text.data();
    if (key >= oldText.constData() && key < oldText.constData() + oldText.size()) {
        const QStringView kept = findCode(m_entries.at(owners.front()).smiles, code);
        Owners moved = std::move(owners);
        m_owners.erase(it);
        m_owners.insert(Code { kept }, std::move(moved));
    }
}

void CodeIndex::addOwner(QStringView code, int entry, Touched &touched)
{
    const auto it = m_owners.find(Code { code });
    if (it == m_owners.end()) {
        m_owners.insert(Code { code }, Owners { entry });
        noteCode(code);
        return;
    }
    Owners &owners = it.value();
    const auto at = std::lower_bound(owners.begin(), owners.end(), entry);
    if (at == owners.begin())
        touched.append(owners.front()); // it loses the code to this entry
    owners.insert(at, entry);
}

void CodeIndex::recount(int entry)
{
    const int delta = countConflicts(entry) - m_counts.at(entry);
    if (delta == 0)
        return;
    m_counts[entry] += delta;
    m_conflictCount += delta;
    for (qsizetype i = entry + 1; i < m_sums.size(); i += i & -i)
        m_sums[i] += delta;
}

QList<MessagePart> CodeIndex::split(QStringView message, bool strict) const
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
    return CodeIndex(items).split(message, strict);
}
