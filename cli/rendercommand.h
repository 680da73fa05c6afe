// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

// grinwright-pack render PACK MESSAGE (arguments, two): prints MESSAGE as chat would show it with
// PACK, a JSON array of {"text": ...} and {"code": ..., "entry": N} parts that spell MESSAGE when
// joined.
int renderMessage(const QStringList &arguments, bool strict, QTextStream &out, QTextStream &err);
