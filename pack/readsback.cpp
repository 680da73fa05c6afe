// SPDX-License-Identifier: GPL-3.0-or-later
#include "readsback.h"

namespace {

// What every field shares: one line of text, whole characters, no quote.
ReadBackFault commonFault(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\r' || c == u'\n')
            return ReadBackFault::LineBreak;
        if (c == u'"')
            return ReadBackFault::Quote;
        if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return ReadBackFault::LoneSurrogate;
    }
    return ReadBackFault::None;
}

} // namespace

ReadBackFault readBackFault(HeaderField field, QStringView value)
{
    if (const ReadBackFault fault = commonFault(value); fault != ReadBackFault::None)
        return fault;
    // The button smiley's opening quote shields its leading spaces; only trailing ones go.
    if (value.endsWith(u' ') || (field != HeaderField::ButtonSmiley && value.startsWith(u' ')))
        return ReadBackFault::OuterSpace;
    return ReadBackFault::None;
}

ReadBackFault readBackFault(EntryField field, QStringView value)
{
    if (const ReadBackFault fault = commonFault(value); fault != ReadBackFault::None)
        return fault;
    if (value.startsWith(u' ') || value.endsWith(u' '))
        return ReadBackFault::OuterSpace;
    if (field == EntryField::Value && value.contains(u','))
        return ReadBackFault::Comma;
    if (field == EntryField::Path && value.startsWith(u".\\"))
        return ReadBackFault::DotSlash;
    return ReadBackFault::None;
}

QLatin1StringView describe(ReadBackFault fault)
{
    switch (fault) {
    case ReadBackFault::None:
        break;
    case ReadBackFault::LineBreak:
        return QLatin1StringView("holds a line break");
    case ReadBackFault::Quote:
        return QLatin1StringView("holds a double quote");
    case ReadBackFault::Comma:
        return QLatin1StringView("holds a comma, which the reader drops");
    case ReadBackFault::OuterSpace:
        return QLatin1StringView("begins or ends with a space, which the reader trims");
    case ReadBackFault::DotSlash:
        return QLatin1StringView("begins with .\\, which the reader drops");
    case ReadBackFault::LoneSurrogate:
        return QLatin1StringView("holds half of a character (a lone surrogate)");
    }
    return QLatin1StringView("reads back as given");
}
