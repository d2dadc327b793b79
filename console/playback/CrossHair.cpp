/*
 * Works out the two cross-hair bands and fills them with the colour.
 */
#include "CrossHair.h"

#include <QPainter>

namespace playback {

CrossHairBands CrossHairRects(const QSize &picture, int penWidth) {
    const int x = picture.width() / 2, y = picture.height() / 2;
    // Half the pen, rounded down, lies before the centre line: a 3-pixel pen at x = 640 covers 639
    // to 641, a 4-pixel one 638 to 641.
    const int before = penWidth / 2;
    return {QRect(x - before, 0, penWidth, picture.height()),
            QRect(0, y - before, picture.width(), penWidth)};
}

void DrawCrossHair(QPainter &p, const QSize &picture, const QColor &colour, int penWidth) {
    const CrossHairBands bands = CrossHairRects(picture, penWidth);
    p.fillRect(bands.Vertical, colour);
    p.fillRect(bands.Horizontal, colour);
}

}  // namespace playback
