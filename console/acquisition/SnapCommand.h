// The Snap command: one frame of the selected camera into the first buffer
// of its selected memory segment, shown in the main image.
#pragma once

namespace window {
class MainWindowParts;
}

namespace acquisition {

// SnapButClick: the camera-list row of the selected camera is snapped when
// its camera is connected. The snap overwrites the first buffer of the
// selected segment: a recording there not yet saved is asked about first
// (No keeps it and shows it), and one the snap deletes is no longer offered.
void SnapButClick(window::MainWindowParts &form);

}  // namespace acquisition
