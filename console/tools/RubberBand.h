// The area-of-interest rubber band: the rectangle dragged on the view, in
// image pixels, its corner texts and its preview on the picture.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "ImagePoint.h"

namespace tools {

// A rectangle of image pixels as the tools keep it: left and top are the
// first column and row; right and bottom are where the area ends (the
// sensor window takes them as its right and bottom edges).
struct PixelRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const PixelRect &) const = default;
};

// The rectangle between the press and the current point (view positions,
// either order): corners ordered, each converted with
// round(v / zoom) + round(origin), then clipped to the picture (top and left
// not below 0, right not beyond the width, bottom not beyond the height).
PixelRect RubberBandRect(QPoint press, QPoint current, const ViewGeometry &g, QSize picture);

// "TL : " top "," left and "BR : " bottom "," right.
QString TopLeftText(const PixelRect &r);
QString BottomRightText(const PixelRect &r);

// The picture with the area kept and, outside it, only the red channel
// left: columns left .. right - 1 and rows top .. bottom - 1 stay.
QImage AoiPreview(const QImage &picture, const PixelRect &area);

}  // namespace tools
