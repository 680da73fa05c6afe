#pragma once

#include <QString>
#include <QStringList>

struct EditorContext;
struct PackError;
class UiTexts;
enum class UiText;

// One box of a lead-in and the lines under it: what a command lost, or why it failed.
void showLines(
    const EditorContext &context, const QString &leadIn, const QStringList &lines, bool failure);
// Why a command failed, in the interface's words for its error number (the English ones are
// the tool's own, which name the file).
QStringList failureLines(const UiTexts &texts, const PackError &error);
// The same with the reason given, where the number alone would not say it.
QStringList failureLines(const UiTexts &texts, const PackError &error, UiText reason);
