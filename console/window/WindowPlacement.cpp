#include "WindowPlacement.h"

#include <algorithm>

namespace window {

QRect PlaceWindow(QSize designed, QSize least, const QRect &available) {
    const QSize size = designed.boundedTo(available.size()).expandedTo(least);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    // A centre rounded half a pixel up or left must not push an edge out.
    placed.moveLeft(
        std::max(available.left(), std::min(placed.left(), available.right() + 1 - size.width())));
    placed.moveTop(
        std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - size.height())));
    return placed;
}

}  // namespace window
