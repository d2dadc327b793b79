// The playback controls on the main window: along the top of the bottom
// panel the play buttons (Rewind .. To End), the play indicator, the place of
// the frame slider Cadra1, the play rate and "Lock"; in the "Recorded
// Informaiton" group the mark buttons with their edits and the current
// frame, time, file size and record time fields.
#pragma once

namespace window {
class MainWindowParts;
}

namespace playback {

// Creates the controls; the slider itself is placed into Cadra1 by the
// playback controller.
void BuildPlaybackControls(window::MainWindowParts &form);

}  // namespace playback
