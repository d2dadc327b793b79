/*
 * Turns a drag on the view into an image-pixel rectangle clipped to the picture, formats its
 * corners as text, and builds a preview that keeps only the red channel outside the rectangle.
 */
#include "RubberBand.h"

#include <algorithm>

#include "camera/Rounding.h"

namespace tools {

namespace {

// The view coordinate over zoom and the origin are rounded separately and then added: view 30,
// zoom 2, origin 10.4 gives 15 + 10 = 25.
int toPixel(int view, double zoom, double origin) {
    return static_cast<int>(camera::RoundToInt(view / zoom) + camera::RoundToInt(origin));
}

}  // namespace

PixelRect RubberBandRect(QPoint press, QPoint current, const ViewGeometry &g, QSize picture) {
    const int vLeft = std::min(press.x(), current.x()), vRight = std::max(press.x(), current.x());
    const int vTop = std::min(press.y(), current.y()), vBottom = std::max(press.y(), current.y());
    PixelRect r;
    r.Top = std::max(0, toPixel(vTop, g.Zoom, g.Top));
    // Bottom and right may equal the height and width, because they mark where the area ends
    // rather than its last pixel.
    r.Bottom = std::min(picture.height(), toPixel(vBottom, g.Zoom, g.Top));
    r.Left = std::max(0, toPixel(vLeft, g.Zoom, g.Left));
    r.Right = std::min(picture.width(), toPixel(vRight, g.Zoom, g.Left));
    return r;
}

QString TopLeftText(const PixelRect &r) {
    return QStringLiteral("TL : %1,%2").arg(r.Top).arg(r.Left);
}

QString BottomRightText(const PixelRect &r) {
    return QStringLiteral("BR : %1,%2").arg(r.Bottom).arg(r.Right);
}

QImage AoiPreview(const QImage &picture, const PixelRect &area) {
    // Converting to RGB32 lets each scan line be read as QRgb values, whatever the source format.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Rows Top..Bottom-1 and columns Left..Right-1 keep all three channels. Every other pixel
        // keeps only its red value.
        const bool rowInside = y >= area.Top && y < area.Bottom;
        for (int x = 0; x < out.width(); ++x)
            if (!rowInside || x < area.Left || x >= area.Right)
                line[x] = qRgb(qRed(line[x]), 0, 0);
    }
    return out;
}

}  // namespace tools
