/*
 * Builds a joined frame. JoinedSize doubles the rounded size along the chosen direction, and
 * JoinFrames paints both pictures onto a black image of that size.
 */
#include "JoinedFrame.h"

#include <QPainter>

namespace saveout {

QSize JoinedSize(QSize rounded, JoinOrientation orientation) {
    return orientation == JoinOrientation::Vertical ? QSize(rounded.width(), rounded.height() * 2)
                                                    : QSize(rounded.width() * 2, rounded.height());
}

QImage JoinFrames(const QImage &first, const QImage &second, QSize single, QSize rounded,
                  JoinOrientation orientation) {
    // Example: single 640x480 rounded to 640x496, vertical, gives 640x992 with the second picture
    // at (0,480), leaving rows 960 to 991 black.
    QImage joined(JoinedSize(rounded, orientation), QImage::Format_BGR888);
    if (joined.isNull())
        return joined;
    joined.fill(Qt::black);
    // With an empty single size, the image stays all black.
    if (single.isEmpty())
        return joined;
    const QPoint secondAt = orientation == JoinOrientation::Vertical ? QPoint(0, single.height())
                                                                     : QPoint(single.width(), 0);
    QPainter p(&joined);
    // Smoothing is off, so stretched pictures are scaled by nearest pixel.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!first.isNull())
        p.drawImage(QRect(QPoint(0, 0), single), first);
    if (!second.isNull())
        p.drawImage(QRect(secondAt, single), second);
    return joined;
}

}  // namespace saveout
