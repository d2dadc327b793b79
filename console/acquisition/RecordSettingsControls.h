// The record settings' own buttons on the main window: white-balance picking
// beside both white-balance lists, and Select, Set and Reset of an area of
// interest drawn on the image in the "Area of Interest" group; the cut
// resolution buttons get their captions as accessible names.
#pragma once

namespace window {
class MainWindowParts;
}

namespace acquisition {

// Builds the buttons into the groups of the record and post-record lists
// and the area of interest; called once the window's groups exist.
void BuildRecordSettingsControls(window::MainWindowParts &form);

}  // namespace acquisition
