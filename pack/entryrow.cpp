// SPDX-License-Identifier: GPL-3.0-or-later
#include "entryrow.h"

#include <iterator>

QString rowLabel(int count, QStringView pasteSmile)
{
    constexpr QStringView Before = u"Smile № ";
    constexpr QStringView Between = u" - ";
    // The digits go straight into the label: no temporary string per row.
    char16_t digits[12];
    qsizetype length = 0;
    unsigned rest = count < 0 ? 0u - unsigned(count) : unsigned(count);
    do {
        digits[std::size(digits) - 1 - length++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (count < 0)
        digits[std::size(digits) - 1 - length++] = u'-';
    QString label;
    label.reserve(Before.size() + length + Between.size() + pasteSmile.size());
    label.append(Before)
        .append(QStringView(digits + std::size(digits) - length, length))
        .append(Between)
        .append(pasteSmile);
    return label;
}

QStringList rowLabels(const QList<EntryRow> &rows)
{
    QStringList labels;
    labels.reserve(rows.size());
    for (const EntryRow &row : rows)
        labels.append(row.label());
    return labels;
}
