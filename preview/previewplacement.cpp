// SPDX-License-Identifier: GPL-3.0-or-later
#include "previewplacement.h"

#include <algorithm>

namespace {

constexpr int Gap = 8;
constexpr int LeastWidth = 240;

} // namespace

QRect previewPlace(const QRect &main, int boxesLeft, QSize size, const QRect &screen)
{
    const int top = std::clamp(
        main.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    const int left = std::clamp(
        main.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const QRect candidates[] = {
        QRect(QPoint(main.right() + 1 + Gap, top), size),
        QRect(QPoint(main.left() - Gap - size.width(), top), size),
        QRect(QPoint(left, main.bottom() + 1 + Gap), size),
        QRect(QPoint(left, main.top() - Gap - size.height()), size),
    };
    for (const QRect &place : candidates) {
        if (screen.contains(place))
            return place;
    }
    const int height = std::min(size.height(), screen.height());
    // Narrowed beside the window, in the wider of the two rooms.
    const int roomRight = screen.right() - main.right() - Gap;
    const int roomLeft = main.left() - Gap - screen.left();
    const int room = std::min(std::max(roomRight, roomLeft), size.width());
    if (room >= LeastWidth) {
        return roomRight >= roomLeft ? QRect(main.right() + 1 + Gap, top, room, height)
                                     : QRect(main.left() - Gap - room, top, room, height);
    }
    // Over the boxes, which follow it as the author types, not over the list.
    const int width = std::clamp(screen.right() + 1 - std::max(boxesLeft, screen.left()),
        LeastWidth, std::max(LeastWidth, size.width()));
    return QRect(screen.right() + 1 - width, top, width, height);
}
