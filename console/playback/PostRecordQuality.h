// The post-record image-quality lists: white balance and gamma of the
// selected camera, handed to the grabber and shown on the current frame.
#pragma once

namespace window {
class MainWindowParts;
}

namespace playback {

// PostRecWB chose a white balance: the record list WBCombo follows, the
// camera takes it (sent twice, 100 ms apart, so the grabber has it for
// certain), the current frame is shown again and the white-balance menu
// check marks follow. Nothing for a missing or disconnected camera.
void PostRecWBChange(window::MainWindowParts &form);

// PostGammaCombo chose a gamma: the camera renders with it from now on, the
// gamma menu check marks follow the record list PreGammaCombo, and the
// current frame is shown again. Nothing for a missing or disconnected camera.
void PostGammaComboChange(window::MainWindowParts &form);

}  // namespace playback
