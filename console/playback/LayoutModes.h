// The Basic and Expert control sets of the main window, and the enable
// states of its tool panels.
#pragma once

namespace window {
class MainWindowParts;
}

namespace playback {

// Basic hides the tool pages and the expert-only controls; a Basic setting
// stays Basic whatever is asked.
void ChooseControlSet(window::MainWindowParts &form, bool basic);

// Enables or disables every tool panel; with videoReview the camera list,
// the View/Arm button and the zoom controls are enabled again afterwards.
// Panels of subsystems not built yet are passed over.
void SetToolPanels(window::MainWindowParts &form, bool enabled, bool videoReview);

}  // namespace playback
