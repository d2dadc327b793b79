// The memory segment chosen in the window's segment list (MemSegCB): its item
// index is the segment of every camera that the window works on.
#pragma once

#include <cstdint>

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
struct SegmentRecord;
}  // namespace camera

namespace playback {

// The camera's segment selected in the segment list, or null.
camera::SegmentRecord *SelectedSegment(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

// First buffer of the segment selected in the segment list (1 when the
// camera has no segments yet).
int SelectedSegmentFirstBuffer(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

// Whether the segment selected in the segment list holds a recording.
bool SelectedSegmentRecorded(window::MainWindowParts &form, camera::TSonOfLumoCam &cam);

// The frame a recording is shown at first: the camera's start frame (the
// trigger frame), within the recording's frames (a ring that was never
// triggered has no frame 0 and starts at its oldest frame).
std::int32_t FirstShownFrame(const camera::TSonOfLumoCam &cam, const camera::SegmentRecord *seg);

}  // namespace playback
