// A camera's picture on the main image: the frame of the selected memory
// segment when it holds a recording, else a fresh snap into its first buffer.
#pragma once

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace cameraui {

// Snaps the camera and shows its bitmap in the main image.
void SnapCamera(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

// Shows the camera's picture without capturing over a recording: the
// selected segment's current frame when it holds a recording, a fresh snap
// otherwise.
void ShowSegmentOrSnap(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

}  // namespace cameraui
