// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// How a staging folder is found again after its run died, and undone. Only files/ includes it.
namespace StagingRecovery {

// A staging folder is ".grinwright-<purpose>-XXXXXX"; it holds its lock and, once its run
// moves anything, the journal of the moves.
inline constexpr QLatin1StringView Prefix(".grinwright-");
inline constexpr QLatin1StringView LockName("lock");
inline constexpr QLatin1StringView JournalName("journal");
inline constexpr QLatin1StringView JournalDraftName("journal.new");

// Removes a staging folder of ours: its journal first, its lock last.
void removeStaging(const QString &folder);
// Removes what runs of ours that died left in parent, undoing their moves; a folder that only
// looks like ours, or whose journal fails its checks, is left as it is and named in leftAlone.
void cleanLeftovers(const QString &parent, QStringList &leftAlone);

} // namespace StagingRecovery
