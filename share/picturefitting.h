// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturefitter.h"

#include <QString>

struct TargetProfile;

// The picture at path brought within the server's limits, for an export's fitter: read within
// bounds (its bytes, sides, frames and their pixels checked before they are decoded).
FittedFile fitPictureFile(const QString &path, const TargetProfile &limits);
