// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "emojinames.h"

// How each server names its emoji, in one place: the target table and the formats' readers
// and writers share them.
const NameRule &mastodonNames();
const NameRule &misskeyNames();
const NameRule &pleromaNames();
const NameRule &mattermostNames();
const NameRule &slackNames();
const NameRule &matrixNames();
const NameRule &discordNames();
