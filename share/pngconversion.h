// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The picture at path (a JPEG or a BMP: one frame, nothing a PNG cannot hold) as PNG bytes,
// for a server that takes PNG and GIF only; nothing when it cannot be read, or would take
// more than maxPixels to decode.
std::optional<QByteArray> pngOf(const QString &path, qint64 maxPixels = qint64(33177600));
