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

// 100 x zoom with no decimals and "%": "110%".
QString ZoomLabelText(double zoom);
// 100 x zoom with 2 decimals and "%", as Reset Zoom shows it: "100.00%".
QString ResetZoomLabelText(double zoom);

}  // namespace playback
