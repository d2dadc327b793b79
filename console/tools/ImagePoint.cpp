/*
 * Converts between positions in the image widget and positions in the picture, using a zoom factor
 * and a scrolled origin, and formats the position read-out. GeometryOf reads the view; ViewToImage
 * and ImageToView undo each other apart from rounding.
 */
#include "ImagePoint.h"

#include <algorithm>
#include <limits>

#include "camera/Rounding.h"
#include "platform/ImageView.h"

namespace tools {

namespace {

// Rounds through camera::RoundToInt to a 64-bit value, then clamps it into int range, so a huge
// zoomed coordinate becomes the int limit instead of overflowing in the cast.
int roundedInt(double v) {
    const std::int64_t r = camera::RoundToInt(v);
    return static_cast<int>(std::clamp<std::int64_t>(r, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

ViewGeometry GeometryOf(const platform::ImageView &view) {
    ViewGeometry g;
    g.Zoom = view.zoom();
    const QPoint scroll = view.scrollPosition();
    // The scroll position is in view pixels, and dividing by zoom turns it into an image column.
    // Example: scroll x 300 at zoom 2 gives Left 150.
    g.Left = std::max(0.0, scroll.x() / g.Zoom);
    g.Top = std::max(0.0, scroll.y() / g.Zoom);
    return g;
}

QPointF ViewToImage(QPointF view, const ViewGeometry &g) {
    return {view.x() / g.Zoom + g.Left, view.y() / g.Zoom + g.Top};
}

QPoint PixelPoint(QPointF image) {
    return {roundedInt(image.x()), roundedInt(image.y())};
}

QPoint ImageToView(QPointF image, const ViewGeometry &g) {
    return {roundedInt((image.x() - g.Left) * g.Zoom), roundedInt((image.y() - g.Top) * g.Zoom)};
}

QString ReadoutText(double value) {
    return QString::number(value, 'g', 5);
}

}  // namespace tools
