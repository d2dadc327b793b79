// Zoom of the image view by the zoom buttons, and the zoom label's texts.
#pragma once

#include <QString>

namespace playback {

// The zoom buttons move in tenths between these limits (10 % and 1600 %).
inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 16.0;

// zoom + steps x 0.1, kept to whole tenths (so repeated steps do not drift)
// and within the limits.
double SteppedZoom(double zoom, int steps);

// 100 x zoom with no decimals and "%": "110%". Every zoom, also the one
// Reset Zoom sets, reads in this one format.
QString ZoomLabelText(double zoom);

}  // namespace playback
