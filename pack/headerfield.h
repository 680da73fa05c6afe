// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <array>

// The six header fields, in the order the writer writes them.
enum class HeaderField { Name, Author, Date, Version, SelectionSize, ButtonSmiley };
inline constexpr int HeaderFieldCount = 6;

// The key word of each field as the writer spells it, by HeaderField.
inline constexpr std::array<QLatin1StringView, HeaderFieldCount> HeaderKeys {
    QLatin1StringView("Name"),
    QLatin1StringView("Author"),
    QLatin1StringView("Date"),
    QLatin1StringView("Version"),
    QLatin1StringView("SelectionSize"),
    QLatin1StringView("ButtonSmiley"),
};

inline QLatin1StringView headerKey(HeaderField field)
{
    return HeaderKeys[static_cast<int>(field)];
}

// Every field, in the writer's order, for range-for loops.
constexpr std::array<HeaderField, HeaderFieldCount> allHeaderFields()
{
    return { HeaderField::Name, HeaderField::Author, HeaderField::Date, HeaderField::Version,
        HeaderField::SelectionSize, HeaderField::ButtonSmiley };
}
