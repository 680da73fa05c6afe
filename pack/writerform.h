// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "headerfield.h"
#include "smileitem.h"

#include <QStringView>

// The writer's form of a line, without its line end, put piece by piece into any sink with
// put(QStringView) and put(QLatin1StringView).
// The form's own pieces are ASCII: a sink writing bytes copies them as they are.
namespace WriterForm {
constexpr QLatin1StringView Quote("\"");
constexpr QLatin1StringView EntryKey("Smiley = \"");
constexpr QLatin1StringView HiddenEntryKey("Smiley* = \"");
constexpr QLatin1StringView Equals(" = ");
// The pieces between an entry's fields, each put at once.
constexpr QLatin1StringView AfterPath("\", ");
constexpr QLatin1StringView AfterValue(", \"");
constexpr QLatin1StringView AfterSmiles("\", \"");
// After every line of a new pack.
constexpr QLatin1StringView LineEnd("\r\n");
} // namespace WriterForm

// The characters of an entry line with its line end, and of the header lines with theirs and
// the two blank lines after them.
inline qsizetype entryLineSize(const SmileItem &item)
{
    constexpr qsizetype Frame = WriterForm::EntryKey.size() + WriterForm::AfterPath.size()
        + WriterForm::AfterValue.size() + WriterForm::AfterSmiles.size() + WriterForm::Quote.size()
        + WriterForm::LineEnd.size();
    return Frame + (item.Hidden ? 1 : 0) + item.Path.size() + item.Value.size() + item.Smiles.size()
        + item.PasteSmile.size();
}

template<typename Pack> qsizetype headerTextSize(const Pack &pack)
{
    qsizetype size = 2 * WriterForm::LineEnd.size();
    for (int f = 0; f < HeaderFieldCount; ++f) {
        const auto field = static_cast<HeaderField>(f);
        const qsizetype quotes = field == HeaderField::SelectionSize ? 0 : 2;
        size += headerKey(field).size() + WriterForm::Equals.size() + quotes
            + pack.header(field).size() + WriterForm::LineEnd.size();
    }
    return size;
}

// One line in the writer's form, without its line end, into any sink with put().
template<typename Sink> void putHeaderLine(Sink &text, HeaderField field, const QString &value)
{
    // SelectionSize is the one header value written without quotes.
    const bool quoted = field != HeaderField::SelectionSize;
    text.put(headerKey(field));
    text.put(WriterForm::Equals);
    if (quoted)
        text.put(WriterForm::Quote);
    text.put(value);
    if (quoted)
        text.put(WriterForm::Quote);
}

template<typename Sink> void putEntryLine(Sink &text, const SmileItem &item)
{
    text.put(item.Hidden ? WriterForm::HiddenEntryKey : WriterForm::EntryKey);
    text.put(item.Path);
    text.put(WriterForm::AfterPath);
    text.put(item.Value);
    text.put(WriterForm::AfterValue);
    text.put(item.Smiles);
    text.put(WriterForm::AfterSmiles);
    text.put(item.PasteSmile);
    text.put(WriterForm::Quote);
}
