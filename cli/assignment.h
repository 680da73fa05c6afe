// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "headerfield.h"
#include "smileitem.h"
#include "smilepack.h"

#include <QString>
#include <optional>
#include <variant>

// One "Field=Value" or "N.Field=Value" of `grinwright-pack set`.
struct Assignment
{
    struct Hidden
    {
    };
    int entry = 0; // counted from 1 as the list shows; 0 for a header field
    std::variant<HeaderField, EntryField, Hidden> field;
    QString value;
    QString text; // as given, for messages
};

// Parses one assignment; on failure returns nothing and sets *error.
std::optional<Assignment> parseAssignment(const QString &text, QString *error);
// Applies it through the pack's edits; returns an error for an entry out of range or a bad
// Hidden value, and changes nothing then.
QString applyAssignment(const Assignment &assignment, SmilePack &pack);
