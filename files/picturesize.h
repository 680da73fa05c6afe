// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

// The pixel size a PNG, GIF, JPEG, BMP or WebP file declares in its header; invalid for anything
// else. Reads a few bytes only, so that a theme of thousands of pictures sizes quickly.
QSize pictureSize(const QString &fileName);
