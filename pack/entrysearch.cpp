// SPDX-License-Identifier: GPL-3.0-or-later
#include "entrysearch.h"

#include "smilepack.h"

namespace {

bool holds(const SmileItem &item, const QString &text)
{
    return item.Smiles.contains(text, Qt::CaseInsensitive)
        || item.PasteSmile.contains(text, Qt::CaseInsensitive)
        || item.Path.contains(text, Qt::CaseInsensitive);
}

} // namespace

qsizetype findEntry(const SmilePack &pack, const QString &text, qsizetype start)
{
    const QList<SmileItem> &items = pack.Items;
    const qsizetype count = pack.entriesInUse();
    if (text.isEmpty() || count <= 0)
        return -1;
    start = ((start % count) + count) % count;
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype i = (start + step) % count;
        if (holds(items.at(i), text))
            return i;
    }
    return -1;
}
