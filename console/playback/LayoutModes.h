// The Basic and Expert control sets of the main window.
#pragma once

namespace window {
class MainWindowParts;
}

namespace playback {

// Basic hides the tool pages and the expert-only controls; a Basic setting
// stays Basic whatever is asked.
void ChooseControlSet(window::MainWindowParts &form, bool basic);

}  // namespace playback
