#pragma once

#include <QString>
#include <QStringList>

struct EditorContext;

// One box of a lead-in and the lines under it: what a command lost, or why it failed.
void showLines(
    const EditorContext &context, const QString &leadIn, const QStringList &lines, bool failure);
