// Handlers of the record-settings controls that reprogram the heads.
#pragma once

class QObject;

namespace window {
class MainWindowParts;
}

namespace acquisition {

inline constexpr const char *kRateChangeQuestion =
    "The memory Segment has recorded data present which has not been downloaded or saved, "
    "changing this setting will delete this recording, Do you wish to continue?";

// Frame rate or shutter change; sender is the list that changed.
void FrameRateComboChange(window::MainWindowParts &form, QObject *sender);

// The post-trigger count of the custom trigger for a segment of n frames,
// with the percentage before the trigger (-1: derived from toff first).
// Returns the new count and updates percent.
int CustomTriggerFrames(int n, int toff, int &percent);

}  // namespace acquisition
