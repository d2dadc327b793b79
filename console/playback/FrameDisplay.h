// Showing a recorded frame: the current frame number of a camera becomes the
// buffer that holds it, which is rendered into the camera's bitmap and shown
// in the main image. Playback, the tools and the save-out all show frames
// through here.
#pragma once

namespace window {
class MainWindowParts;
}

namespace playback {

// Shows the current frame of the camera in the slot, from the segment
// selected in the segment list. Nothing for an empty slot.
void ShowFrame(window::MainWindowParts &form, int slot);

}  // namespace playback
