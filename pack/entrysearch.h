// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct SmilePack;

// The first entry at or after start, going round past the end, whose codes, pasted code or
// path hold text, letter case ignored; -1 when none does or text is empty.
qsizetype findEntry(const SmilePack &pack, const QString &text, qsizetype start);
