/*
 * Opens the grabber library, then snaps and renders count frames one at a time into new BGR images
 * appended to frames, and closes the library whether or not rendering worked.
 */
#include "GrabberFrames.h"

#include <lumopci.h>

#include <cstdio>

namespace bench {

bool RenderGrabberFrames(int count, std::vector<QImage> &frames) {
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the grabber library\n");
        return false;
    }
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        QImage bitmap(kFrameWidth, kFrameHeight, QImage::Format_BGR888);
        pxd_dib dib{bitmap.bits(), kFrameWidth, kFrameHeight,
                    static_cast<int>(bitmap.bytesPerLine())};
        // Each frame snaps into buffer 1 again and renders it, so every image holds a new snap;
        // the first failure clears ok and ends the loop.
        ok = pxd_goSnap(1, 1) == 0 && pxd_renderStretchDIBits(1, 1, 0, 0, -1, -1, 0, &dib, 0, 0,
                                                              kFrameWidth, kFrameHeight, 0) == 0;
        frames.push_back(std::move(bitmap));
    }
    pxd_PIXCIclose();
    if (!ok)
        std::fprintf(stderr, "rendering failed\n");
    return ok;
}

}  // namespace bench
