// The area-of-interest arithmetic of the record settings: preset sizes,
// the custom resolution's checks, an area selected on the image and the
// window it gives.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "camera/SensorWindow.h"

namespace acquisition {

// An area of the picture in pixels: columns Left..Right and rows Top..Bottom,
// right and bottom exclusive.
struct ImageArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const ImageArea &) const = default;
};

// Width and height of a preset entry: the number before the first space and
// the number after "x " ("640 x 480" gives 640 and 480); nothing for
// "Custom" or any text that does not hold two numbers greater than 0.
std::optional<QSize> PresetSize(const QString &entry);

// A whole number greater than 0, or nothing.
std::optional<int> PositiveWholeNumber(const QString &text);

// Whether a custom resolution fits the largest window computed for the
// camera (its AoiWidth and AoiHeight).
bool FitsLargestWindow(QSize wanted, int aoiWidth, int aoiHeight);

// The window an area selected on the picture gives: the area offset by the
// window the picture was captured with.
camera::TWindowRect WindowForArea(const ImageArea &area, int aoiLeft, int aoiTop);

// The picture pixel under a view position, for a picture of the given size
// shown at `shown` (viewport coordinates), rounded to the nearest pixel.
QPoint PixelAt(QPoint viewPos, const QRect &shown, QSize picture);

// The area dragged from a to b (view positions), corners ordered, in picture
// pixels, kept on the picture.
ImageArea AreaOfDrag(QPoint a, QPoint b, const QRect &shown, QSize picture);

// The picture with everything outside the area reduced to its red channel,
// so the area stands out as the window it would become.
QImage AreaPreview(const QImage &picture, const ImageArea &area);

}  // namespace acquisition
