// Two cameras recorded together saved as one AVI whose frames show both
// pictures of the same frame number joined, with an information text file
// about both cameras beside it.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "InfoText.h"
#include "JoinedFrame.h"
#include "RangeSaves.h"

class QProgressBar;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
struct SegmentRecord;
}  // namespace camera

namespace saveout {

struct CombinedSaveRequest {
    camera::TSonOfLumoCam *first = nullptr;  // the left or upper picture
    camera::TSonOfLumoCam *second = nullptr;
    QString path;           // the AVI
    std::int32_t from = 0;  // frame numbers, both included
    std::int32_t to = -1;
    int segment = 0;  // index of the memory segment
    QSize single;     // one camera's picture in the joined frame
    JoinOrientation orientation = JoinOrientation::Horizontal;
    QProgressBar *progress = nullptr;  // may be null
};

// Both cameras' marked ranges in the segment must be the same for a joined
// save: the frames are paired by number.
bool JoinedRangesMatch(const camera::SegmentRecord &first, const camera::SegmentRecord &second);

// The information file of a joined save: "Quen Tarvo Link Combined Save",
// the first camera's lines (whose "Memory Segment" always reads 1: the file
// has always said so, whatever segment was saved) with its marks and
// comment, then the second camera's lines without the segment line.
struct JoinedCamera {
    CameraInfo info;
    std::int32_t markIn = 0, markOut = 0;
    QString comment;
};
QStringList CombinedSaveInfoLines(const JoinedCamera &first, const JoinedCamera &second);

// Writes frames from..to of both cameras joined, at 25 frames per second,
// showing each joined frame in the main image; the information file beside
// it. A codec that refuses the frames brings the question to choose
// another. Cancel Save (either camera's SaveCancel) or a failure leaves no
// files; only Saved ends with "Save Complete".
SaveOutcome SaveCombinedAvi(window::MainWindowParts &form, const CombinedSaveRequest &request);

}  // namespace saveout
