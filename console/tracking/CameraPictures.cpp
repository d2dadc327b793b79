/*
 * Renders only the requested rectangle of a recorded frame through the grabber into a reused BGR
 * buffer, then turns it grey.
 */
#include "CameraPictures.h"

#include <lumopci.h>

#include "camera/FrameNumbering.h"

namespace tracking {

CameraPictures::CameraPictures(int unitMask, const camera::SegmentRecord &segment, QSize picture)
    : unitMask_(unitMask), segment_(segment), picture_(picture) {}

bool CameraPictures::Read(std::int32_t frame, const QRect &area, GreyPicture &out, QString &error) {
    const int w = area.width(), h = area.height();
    bgr_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Rows are 3*w bytes, three bytes per pixel with no padding, matching the buffer's size.
    pxd_dib dib{bgr_.data(), w, h, 3 * w};
    const int buffer = camera::BufferForFrame(segment_, frame);
    // QRect's right() and bottom() are inclusive, so +1 gives the end just past the area, e.g.
    // left 5 and width 10 give 5 and 15.
    const int rc =
        pxd_renderStretchDIBits(unitMask_, buffer, area.left(), area.top(), area.right() + 1,
                                area.bottom() + 1, 0, &dib, 0, 0, w, h, 0);
    // A negative return is reported with the frame and the buffer, and out is left untouched.
    if (rc < 0) {
        error = QStringLiteral("Frame %1 (buffer %2) could not be rendered (grabber error %3).")
                    .arg(frame)
                    .arg(buffer)
                    .arg(rc);
        return false;
    }
    GreyFromBgr(bgr_.data(), w, h, 3 * w, out);
    return true;
}

}  // namespace tracking
