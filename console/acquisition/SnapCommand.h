// The Snap command: one frame of the selected camera into the first buffer
// of its selected memory segment, shown in the main image.
#pragma once

namespace shell {
class TMasterForm;
}
namespace camera {
class TSonOfLumoCam;
struct SegmentRecord;
}  // namespace camera

namespace acquisition {

// The camera's segment selected in the segment list, or null.
camera::SegmentRecord *SelectedSegment(shell::TMasterForm &form, camera::TSonOfLumoCam &cam);

// First buffer of the segment selected in the segment list (1 when the
// camera has no segments yet).
int SelectedSegmentFirstBuffer(shell::TMasterForm &form, camera::TSonOfLumoCam &cam);

// Snaps the camera and shows its bitmap in the main image.
void SnapCamera(shell::TMasterForm &form, camera::TSonOfLumoCam &cam);

// Whether the segment selected in the segment list holds a recording.
bool SelectedSegmentRecorded(shell::TMasterForm &form, camera::TSonOfLumoCam &cam);

// Shows the camera's picture without capturing over a recording: the
// selected segment's current frame when it holds a recording, a fresh snap
// otherwise.
void ShowSegmentOrSnap(shell::TMasterForm &form, camera::TSonOfLumoCam &cam);

// SnapButClick: the camera-list row of the selected camera is snapped when
// its camera is connected.
void SnapButClick(shell::TMasterForm &form);

}  // namespace acquisition
