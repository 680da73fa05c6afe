// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "headerfield.h"
#include "smileitem.h"

#include <QLatin1StringView>
#include <QStringView>

// Why a value, written by the writer into its field, would read back as something else.
enum class ReadBackFault {
    None,
    LineBreak, // the line ends there
    Quote, // quotes are dropped, or shift the fields after them
    Comma, // the reader drops a Value's commas
    OuterSpace, // spaces at the ends are trimmed
    DotSlash, // a Path's leading ".\" is dropped
    LoneSurrogate, // no encoding holds half a character
};

ReadBackFault readBackFault(HeaderField field, QStringView value);
ReadBackFault readBackFault(EntryField field, QStringView value);

inline bool readsBack(HeaderField field, QStringView value)
{
    return readBackFault(field, value) == ReadBackFault::None;
}
inline bool readsBack(EntryField field, QStringView value)
{
    return readBackFault(field, value) == ReadBackFault::None;
}

// "holds a double quote", ...: the fault as the tool tells it after a field's name.
QLatin1StringView describe(ReadBackFault fault);
