// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct EditorContext;
struct PackError;
class UiTexts;
enum class UiText;

// One box of a lead-in and the lines under it: what a command lost, or why it failed; then
// the staging folders it left alone, if any (leftAloneSection).
void showLines(const EditorContext &context, const QString &leadIn, const QStringList &lines,
    bool failure, const QStringList &leftAlone = {});
// Folders named like staging folders of ours that a command found and did not touch (the
// tool's lines, "FOLDER: left alone: why"), as the end of its box: a blank line, the lead-in,
// then the first few folders, one a line. Empty when there are none.
QString leftAloneSection(const UiTexts &texts, const QStringList &leftAlone);
// The same as a box of its own, for a command that has nothing else to say; none when empty.
void showLeftAlone(const EditorContext &context, const QStringList &leftAlone);
// Why a command failed, in the interface's words for its error number (the English ones are
// the tool's own, which name the file).
QStringList failureLines(const UiTexts &texts, const PackError &error);
// The same with the reason given, where the number alone would not say it.
QStringList failureLines(const UiTexts &texts, const PackError &error, UiText reason);
