// A save of a memory segment that holds no recording would write frames that
// were never recorded (live snaps, another window's leftovers) as "the
// recording": every saver refuses it, with a message that says so.
#pragma once

#include <QString>

class QWidget;

namespace camera {
class TSonOfLumoCam;
}

namespace saveout {

// Whether the camera's memory segment (index from 0) holds a recording.
bool SegmentHoldsRecording(camera::TSonOfLumoCam &cam, int segment);
// Whether any of the camera's memory segments holds one.
bool AnySegmentHoldsRecording(camera::TSonOfLumoCam &cam);

// The refusals, naming the camera and the segment (counted from 1).
QString NoRecordingText(const QString &cameraName, int segment);
QString NoRecordingInMemoryText(const QString &cameraName);

// Shows the refusal and returns true when the segment holds no recording.
bool RefuseUnrecordedSegment(QWidget *parent, camera::TSonOfLumoCam &cam, int segment);

}  // namespace saveout
