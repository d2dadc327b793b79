// The frame display's controls on the main window: the zoom buttons and
// label of the "View / Measure / Reticle" group, the brightness and contrast
// spins of the "Post Record Image Quality" group (beside its white balance
// and gamma lists), the View menu's Zoom In and Zoom Out, the debounce timer
// Timer1 and the main image's paint hook.
#pragma once

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace playback {

// Creates the controls into the window's groups ZoomGB and ImgQuality, adds
// the menu items and wires everything to its handler.
void BuildFrameDisplayControls(window::MainWindowParts &form);

// Shows a camera's brightness and contrast in the spins without treating
// that as a change.
void ShowBrightContrast(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam);

}  // namespace playback
