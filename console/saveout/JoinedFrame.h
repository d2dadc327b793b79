// The frame of a joined save: two cameras' pictures of the same frame
// number in one 24-bit image, side by side or one above the other.
#pragma once

#include <QImage>
#include <QSize>

namespace saveout {

enum class JoinOrientation {
    Horizontal = 0,  // the second picture to the right of the first
    Vertical = 1,    // the second picture below the first
};

// The joined image's size for one picture of `single` (w x h) rounded to
// `rounded` (W x H, the same when no rounding): 2W x H or W x 2H.
QSize JoinedSize(QSize rounded, JoinOrientation orientation);

// Both pictures stretched to `single`, the first at (0, 0), the second at
// (w, 0) or (0, h), on a black image of the joined size. The second picture
// sits at the unrounded offset, so rounding leaves black bands at the right
// or bottom edge.
QImage JoinFrames(const QImage &first, const QImage &second, QSize single, QSize rounded,
                  JoinOrientation orientation);

}  // namespace saveout
