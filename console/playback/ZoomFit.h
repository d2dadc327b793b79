// Zoom of the image view fitted to a picture width.
#pragma once

namespace playback {

// Starting at 1.0, lowered in steps of 0.1 until width x zoom fits the view
// width; a view wide enough keeps zoom 1.0. Never below 0.1.
double FitZoom(int viewWidth, int pictureWidth);

}  // namespace playback
