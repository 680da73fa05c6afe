// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// The smallest rectangle holding every pixel that differs between two ARGB32 frames of one
// size; a single pixel at the corner when none does, since a frame is still needed for its
// delay.
QRect changedArea(const QImage &before, const QImage &after);
