#include "ZoomFit.h"

#include <cmath>

namespace playback {

double FitZoom(int viewWidth, int pictureWidth) {
    int tenths = 10;  // whole tenths avoid drifting sums of 0.1
    while (tenths > 1 && viewWidth < pictureWidth * tenths / 10.0)
        --tenths;
    return tenths / 10.0;
}

}  // namespace playback
