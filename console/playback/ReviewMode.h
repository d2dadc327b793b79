// Whether the window reviews an opened video instead of cameras: the row
// selected in the camera list is not a camera.
#pragma once

namespace window {
class MainWindowParts;
}

namespace playback {

bool ReviewingVideo(const window::MainWindowParts &form);

}  // namespace playback
