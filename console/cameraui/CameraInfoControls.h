// The main window's "Information" button, which opens the information window
// of the selected camera.
#pragma once

class QPushButton;

namespace window {
class MainWindowParts;
}

namespace cameraui {

// Creates the button into the window's parts (disabled until a connected
// camera is selected) and returns it for the caller's layout.
QPushButton *BuildCameraInfoButton(window::MainWindowParts &form);

}  // namespace cameraui
