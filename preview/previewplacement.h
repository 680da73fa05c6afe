#pragma once

#include <QRect>
#include <QSize>

// Where the preview of the given size opens, in screen coordinates: beside the main window
// (frame main) where the screen has room, right first, then left, below, above; failing all,
// narrowed at the screen's left edge, so that it covers at most the window's list, never its
// boxes, which begin at boxesLeft.
QRect previewPlace(const QRect &main, int boxesLeft, QSize size, const QRect &screen);
