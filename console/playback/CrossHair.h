// The centre cross-hair over a picture: a vertical line at x = width div 2
// over the full height and a horizontal line at y = height div 2 over the
// full width, each a band of the pen width centred on its line.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

namespace playback {

// Pen width of the cross-hair on a shown recorded frame.
inline constexpr int kCrossHairPen = 2;

struct CrossHairBands {
    QRect Vertical, Horizontal;
};

// The bands of a cross-hair on a picture: a 2-pixel pen at x = 640 covers
// the columns 639 and 640.
CrossHairBands CrossHairRects(const QSize &picture, int penWidth);

void DrawCrossHair(QPainter &p, const QSize &picture, const QColor &colour, int penWidth);

}  // namespace playback
