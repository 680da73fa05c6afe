// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class UiTexts;
struct TargetRefusal;

// What a server refuses of an entry, in the window's words: "312 004 байт, Mastodon берёт не
// больше 262 143".
QString refusalWords(const UiTexts &texts, const TargetRefusal &refusal);
// The same after the entry's number, as the export's lines name entries.
QString refusalLine(const UiTexts &texts, const TargetRefusal &refusal);
QStringList refusalLines(const UiTexts &texts, const QList<TargetRefusal> &refusals);
