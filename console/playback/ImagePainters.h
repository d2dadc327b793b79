// The paint hook of the main image (Image1Paint): the tools that draw over
// the picture (grid, reticle) each register a painter; the hook runs them in
// order after the picture is drawn, while cameras are listed.
#pragma once

#include <functional>

class QPainter;

namespace window {
class MainWindowParts;
}

namespace playback {

using ImagePainter = std::function<void(QPainter &)>;

void AddImage1Painter(window::MainWindowParts &form, ImagePainter painter);

// Runs the registered painters when the camera list holds cameras.
void Image1Paint(window::MainWindowParts &form, QPainter &p);

}  // namespace playback
