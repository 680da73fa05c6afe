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
    // No room beside the window: over its list at most, off the screen's edge if need be.
    const int right = std::min(screen.right(), boxesLeft - 1);
    const int width = std::clamp(right - screen.left() + 1, LeastWidth, size.width());
    const QRect place(
        QPoint(right - width + 1, top), QSize(width, std::min(size.height(), screen.height())));
    return place;
}
