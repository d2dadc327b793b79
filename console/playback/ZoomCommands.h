// Zoom of the main image: the zoom buttons (and their menu items), the fit
// at connection and a camera's remembered zoom. While cameras are reviewed
// the selected camera keeps the zoom last used for it.
#pragma once

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace playback {

void ZoomInButClick(window::MainWindowParts &form);
void ZoomOutButClick(window::MainWindowParts &form);
// Reset Zoom: 100 % at the top-left corner; the label reads "100%".
void NoZoomButClick(window::MainWindowParts &form);

// A view narrower than the camera's picture zooms out in tenths until the
// picture's width fits; a wide enough view keeps its zoom. The camera keeps
// the zoom.
void FitZoomAtConnection(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

// Shows the zoom remembered for a camera.
void ShowCameraZoom(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam);

}  // namespace playback
