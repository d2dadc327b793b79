// Where a point of the main image view lies in the picture: the view shows
// the picture at a zoom factor from an origin (the image column and row at
// its top-left corner). Every tool converts its clicks the same way.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>

namespace platform {
class ImageView;
}

namespace tools {

struct ViewGeometry {
    double Zoom = 1.0;
    double Left = 0;  // image column at the view's left edge
    double Top = 0;   // image row at the view's top edge
};

// The geometry the view shows now; its origin is never below 0.
ViewGeometry GeometryOf(const platform::ImageView &view);

// Image position of a view position, with its fraction:
// x = vx / zoom + left, y = vy / zoom + top.
QPointF ViewToImage(QPointF view, const ViewGeometry &g);

// The pixel of an image position: both rounded to the nearest integer,
// halves to even.
QPoint PixelPoint(QPointF image);

// View position of an image position (to draw a marker there):
// vx = round((x - left) x zoom), vy likewise.
QPoint ImageToView(QPointF image, const ViewGeometry &g);

// The position read-out: general format with 5 significant digits.
QString ReadoutText(double value);

}  // namespace tools
