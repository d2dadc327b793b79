// The memory segment chosen in the window's segment list (MemSegCB): its item
// index is the segment of every camera that the window works on.
#pragma once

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

}  // namespace playback
