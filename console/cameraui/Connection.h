// The main window's connect sequence: offline rows of the camera list become
// identified, programmed cameras showing their first picture.
#pragma once

namespace window {
class MainWindowParts;
}

namespace cameraui {

// keepMemory: "Recover Data From Buffer": the grabber memory is kept and the
// segments stored in "Segments.bin" are taken back as recordings.
void ConnectCameras(window::MainWindowParts &form, bool keepMemory);

}  // namespace cameraui
