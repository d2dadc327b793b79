/*
 * Decides from each segment's Recorded flag whether a camera holds a recording, and builds the
 * refusals that savers show when it holds none.
 */
#include "RecordedSegment.h"

#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"

namespace saveout {

bool SegmentHoldsRecording(camera::TSonOfLumoCam &cam, int segment) {
    // An index outside the segment table counts as not recorded, so a bad segment number is
    // refused rather than read.
    return segment >= 0 && segment < static_cast<int>(cam.Segments().size()) &&
           cam.Segments()[static_cast<std::size_t>(segment)].Recorded != 0;
}

bool AnySegmentHoldsRecording(camera::TSonOfLumoCam &cam) {
    for (const camera::SegmentRecord &s : cam.Segments())
        if (s.Recorded != 0)
            return true;
    return false;
}

QString NoRecordingText(const QString &cameraName, int segment) {
    return QStringLiteral("%1: memory segment %2 holds no recording, so nothing was saved.")
        .arg(cameraName)
        .arg(segment + 1);
}

QString NoRecordingInMemoryText(const QString &cameraName) {
    return QStringLiteral("%1: no memory segment holds a recording, so nothing was saved.")
        .arg(cameraName);
}

bool RefuseUnrecordedSegment(QWidget *parent, camera::TSonOfLumoCam &cam, int segment) {
    // Returns false when the save may go on, so a caller stops only on true.
    if (SegmentHoldsRecording(cam, segment))
        return false;
    platform::ShowError(NoRecordingText(cam.CameraName, segment), parent);
    return true;
}

}  // namespace saveout
