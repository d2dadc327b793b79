/*
 * Finds a camera's segment through the index selected in MemSegCB, and derives from it the first
 * buffer, whether it holds a recording, and the first frame shown.
 */
#include "SelectedSegment.h"

#include <QComboBox>
#include <algorithm>

#include "camera/TarvoClass.h"
#include "window/MainWindowParts.h"

namespace playback {

camera::SegmentRecord *SelectedSegment(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    // An empty list gives index -1, and an index past the camera's segments gives null.
    const int index = form.MemSegCB->currentIndex();
    auto &segments = cam.Segments();
    return index >= 0 && index < static_cast<int>(segments.size())
               ? &segments[static_cast<size_t>(index)]
               : nullptr;
}

int SelectedSegmentFirstBuffer(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    if (const camera::SegmentRecord *seg = SelectedSegment(form, cam))
        return seg->FirstBuffer;
    // With no valid selection, the first segment's buffer is used; a camera with no segments gives
    // 1.
    return cam.Segments().empty() ? 1 : cam.Segments().front().FirstBuffer;
}

bool SelectedSegmentRecorded(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const camera::SegmentRecord *seg = SelectedSegment(form, cam);
    return seg && seg->Recorded != 0;
}

std::int32_t FirstShownFrame(const camera::TSonOfLumoCam &cam, const camera::SegmentRecord *seg) {
    // std::clamp needs FirstFrame <= LastFrame, so an empty range falls back to the start frame.
    // For example, StartFrame 0 in frames -500..300 stays 0; in frames 5..300 it becomes 5.
    if (!seg || seg->Recorded == 0 || seg->FirstFrame > seg->LastFrame)
        return cam.StartFrame;
    return std::clamp<std::int32_t>(cam.StartFrame, seg->FirstFrame, seg->LastFrame);
}

}  // namespace playback
