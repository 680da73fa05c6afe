// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// Where the preview of the given size opens, in screen coordinates: beside the main window
// (frame main) where the screen has room for it, right first, then left, below, above; else
// narrowed into the wider room left or right of the window when that is wide enough; failing
// all, over the window's boxes at the screen's right edge, never over its list, which ends
// where the boxes begin, at boxesLeft: the list is how the author walks the entries the
// preview shows.
QRect previewPlace(const QRect &main, int boxesLeft, QSize size, const QRect &screen);
