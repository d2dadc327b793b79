// The "Save Out" group of the main window: the "Save As" and "Copy Frame"
// buttons with their controller, and the Copy Frame hook of the keyboard.
#pragma once

namespace window {
class MainWindowParts;
}

namespace saveout {

class SaveOutController;

// Creates the buttons in the window's SaveOutGB group, the controller (a
// child of the window) and wires them; returns the controller.
SaveOutController *BuildSaveOutControls(window::MainWindowParts &form);

}  // namespace saveout
