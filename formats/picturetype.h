// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>

// The picture type a file's first bytes show ("png", "gif", "jpg", "bmp", "webp"), as the
// extension a server wants; empty for anything else. A server checks the content, not the name.
QLatin1StringView pictureType(const QString &fileName);
