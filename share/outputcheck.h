// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "packerror.h"

#include <QString>
#include <QStringList>

struct SmilePack;

// The one rule for a file that bundle or a sheet writes: a regular file or nothing, in a
// folder that exists; never a link (the file it points to would be replaced), never the
// pack's own file, under whatever name. packFile may be empty (a pack never saved).
PackError outputFault(const QString &outPath, const QString &packFile);

// Whether any of outPaths is the pack file or a picture its entries name, by the file, not
// its name's spelling. Only names that exist cost a walk over the entries.
PackError overwritesPack(const QStringList &outPaths, const SmilePack &pack);

// Which file of the user's writing outPath would lose, as the two above refuse it: for a window
// that says why in its own words.
enum class OutputLoss { None, LinkTarget, PacksOwn };
OutputLoss outputLoss(const QString &outPath, const SmilePack &pack);
