#include "ZoomSteps.h"

#include <algorithm>
#include <cmath>

namespace playback {

double SteppedZoom(double zoom, int steps) {
    // Rounding to whole tenths before stepping absorbs float error: 1.0999 becomes 11, plus one
    // step gives 1.2.
    const double tenths = std::round(zoom * 10.0) + steps;
    return std::clamp(tenths / 10.0, kMinZoom, kMaxZoom);
}

QString ZoomLabelText(double zoom) {
    // The percentage is rounded to a whole number, so 0.1 reads "10%".
    return QString::number(std::lround(100.0 * zoom)) + u'%';
}

}  // namespace playback
