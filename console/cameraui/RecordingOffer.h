// The recording of the selected memory segment as the window offers it: the
// camera's copies of its frame range and marks, the mark fields, the frame
// slider, the row's "RECORDED", "Save As" and the playback state. A finished
// recording, a recovered one and a loaded one are offered the same way; a
// change that deleted the recording withdraws all of it.
#pragma once

#include <QString>

class QTreeWidgetItem;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
struct SegmentRecord;
}  // namespace camera

namespace cameraui {

// The row status of a camera whose selected segment holds a recording:
// "RECORDED", or "NOT TRIGGERED" for the ring of an arming that was never
// triggered; and what the status column's tip says of it.
QString RecordingStatus(const camera::SegmentRecord &seg);
QString RecordingStatusTip(const camera::SegmentRecord &seg);
bool IsRecordingStatus(const QString &status);

// Takes the camera's selected segment as its recording on show: the
// camera's copies of the frame range and marks (the segment's), the mark
// fields, the slider loaded from this camera, the row "RECORDED" and "Save
// As" enabled. Nothing when the segment holds no recording.
void TakeRecording(window::MainWindowParts &form, QTreeWidgetItem *row, camera::TSonOfLumoCam &cam);

// Shows the current camera's recording: the slider loaded from it and its
// start frame on the picture.
void ShowRecording(window::MainWindowParts &form);

// The window after a recording: "TRIG" off; Snap, gain and pre-record gamma
// disabled; the tool panels and the six playback buttons enabled.
void EnterPlaybackState(window::MainWindowParts &form);

// After a change that may have deleted recordings (their segments no longer
// say recorded): when the current camera's selected segment holds none,
// nothing offers it any more: the slider shows 0..0 with no marks and no
// file size, the camera's copies are cleared, "Save As" and the playback
// buttons are disabled and no row reads "RECORDED". A recording still held
// is left as it is shown.
void WithdrawDeletedRecording(window::MainWindowParts &form);

}  // namespace cameraui
