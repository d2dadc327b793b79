// Showing a recorded frame: the current frame number of a camera becomes the
// buffer that holds it, which is rendered into the camera's bitmap (with the
// post-record brightness and contrast), marked with the frame-information
// line when asked for, and shown in the main image and the full-screen image
// with the optional cross-hair. Playback, the tools and the save-out all
// show frames through here.
#pragma once

#include <cstdint>

#include "platform/ImageView.h"

class QColor;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace playback {

// Shows the current frame of the camera in the slot, from the segment
// selected in the segment list. Every camera in the slots up to this one
// gets the buffer of its current frame as CurrentBuffer first; a camera
// whose segment holds no recording keeps its CurrentBuffer, so a snapped or
// live picture is shown again with the new adjustments. Nothing for an empty
// slot.
void ShowFrame(window::MainWindowParts &form, int slot);

// The buffer of the camera's current frame in its selected segment, stored
// as its CurrentBuffer, with the log lines of the numbering (dbon). False,
// and CurrentBuffer left alone, when the segment holds no recording.
bool TakeDisplayedBuffer(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

// The cross-hair of a shown frame, in the colour, for both image views.
platform::ImageView::Overlay CrossHairOverlay(const QColor &colour);

}  // namespace playback
