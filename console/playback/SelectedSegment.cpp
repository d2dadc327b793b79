#include "SelectedSegment.h"

#include <QComboBox>

#include "camera/TarvoClass.h"
#include "window/MainWindowParts.h"

namespace playback {

camera::SegmentRecord *SelectedSegment(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const int index = form.MemSegCB->currentIndex();
    auto &segments = cam.Segments();
    return index >= 0 && index < static_cast<int>(segments.size())
               ? &segments[static_cast<size_t>(index)]
               : nullptr;
}

int SelectedSegmentFirstBuffer(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    if (const camera::SegmentRecord *seg = SelectedSegment(form, cam))
        return seg->FirstBuffer;
    return cam.Segments().empty() ? 1 : cam.Segments().front().FirstBuffer;
}

bool SelectedSegmentRecorded(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const camera::SegmentRecord *seg = SelectedSegment(form, cam);
    return seg && seg->Recorded != 0;
}

}  // namespace playback
