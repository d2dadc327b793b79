// The open-video command of the main window: the button "Open Video" under
// the camera list and the File menu's "Open Video", with the controller
// that reviews opened videos.
#pragma once

namespace window {
class MainWindowParts;
}

namespace saveout {

class VideoReviewController;

// Creates the button and the menu item, the controller (a child of the
// window) and wires them; returns the controller.
VideoReviewController *BuildVideoReviewControls(window::MainWindowParts &form);

}  // namespace saveout
