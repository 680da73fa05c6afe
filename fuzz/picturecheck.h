// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

// Reads bytes through one picture reader ("gif", "apng" or "webp") within small limits: what
// it gives must be whole frames of its canvas within those limits, or one line of why not. A
// small GIF read is written again and must read back with its frames and time; a small PNG,
// with every frame, delay and pixel. Returns what broke, or an empty string.
QString pictureReadViolation(QLatin1StringView reader, QByteArrayView bytes);
