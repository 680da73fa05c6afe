// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packsource.h"

#include <QStringView>
#include <optional>

// The size of chat's picker, in cells, as a pack's "WindowSize = 7, 4" line gives it.
struct WindowSize
{
    int columns = 0;
    int rows = 0;

    friend bool operator==(const WindowSize &, const WindowSize &) = default;
};

// Two whole numbers between 1 and limit, split by a comma, spaces and quotes around them
// allowed: "7, 4", "25,25", "\"30,30\"". None for anything else.
std::optional<WindowSize> parseNumberPair(QStringView text, int limit);
// Whether the line starts with the key word "WindowSize" (any letter case, blanks before it).
bool isWindowSizeLine(QStringView line);
// A "WindowSize = C, R" line (the key in any letter case); none for any other line or a bad
// value. Columns and rows go up to MaxWindowCells.
inline constexpr int MaxWindowCells = 100;
std::optional<WindowSize> parseWindowSizeLine(QStringView line);
// The last valid WindowSize line of the pack as read; none for a new pack or one without.
std::optional<WindowSize> findWindowSize(const PackSource *source);
