// The acquisition controls of the main window: the View/Arm, Trigger and
// Stop buttons with the VIEW / ARM / TRIG indicators, the trigger picture and
// the arming progress bar in the "Play Controls" group, the "Control" menu
// and the pre-trigger timer.
#pragma once

namespace window {
class MainWindowParts;
}

namespace acquisition {

// Creates the controls into the window's parts; the play-controls group and
// the menu bar must exist.
void BuildAcquisitionControls(window::MainWindowParts &form);

// The hint of the trigger picture.
inline constexpr const char *kTrigImageHint =
    "Red: not ready to be triggered. Green: means ready to be triggered";
// What the trigger picture shows, as a screen reader says it.
inline constexpr const char *kTrigImageGood = "Green: ready to be triggered.";
inline constexpr const char *kTrigImageWait = "Red: not ready to be triggered.";
// Added to it while the cameras are armed with the image trigger.
inline constexpr const char *kImageTriggerHint =
    "Image trigger on: a change in its region triggers the recording.";

}  // namespace acquisition
