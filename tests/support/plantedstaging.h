// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testhelpers.h"

#include <QString>

// A folder named like a staging folder of ours in folder, as another program could have left
// it: a lock nobody holds and a journal whose moves, followed, would remove victim (a folder)
// and put the planted text in place of victim + ".txt". Its journal names full paths, which no
// staging folder of ours may name, so it is left alone. tail: the six characters that end its
// name. Empty when it could not be made.
inline QString plantStagingFolder(
    const QString &folder, const QString &victim, const QString &tail = QStringLiteral("AAAAAA"))
{
    const QString planted = folder + QStringLiteral("/.grinwright-export-") + tail;
    const QString journal = QString::fromUtf8(R"([
        {"name": "gone-a", "target": "%1", "kept": "", "id": "1:1"},
        {"name": "gone-b", "target": "%1.txt", "kept": "kept-1", "id": "1:1"},
        {"name": "files/x", "target": "x", "kept": "", "id": "1:1"}])")
                                .arg(victim);
    const bool ok = writeFile(victim + QStringLiteral("/keep.txt"), "keep me")
        && writeFile(victim + QStringLiteral(".txt"), "victim bytes")
        && writeFile(planted + QStringLiteral("/lock"), {})
        && writeFile(planted + QStringLiteral("/journal"), journal.toUtf8())
        && writeFile(planted + QStringLiteral("/kept-1"), "the planted text")
        && writeFile(planted + QStringLiteral("/files/x"), "x");
    return ok ? planted : QString();
}

// Why the tool says it left such a folder in folder alone.
inline QString plantedReason(const QString &folder, const QString &victim)
{
    return QStringLiteral("its journal names \"%1\", not a path inside %2").arg(victim, folder);
}
