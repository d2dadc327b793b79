#include "CameraPicture.h"

#include "DeviceFaults.h"

#include <QComboBox>

#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "window/MainWindowParts.h"

namespace cameraui {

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

void SnapCamera(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const bool snapped = cam.SnapFrame(SelectedSegmentFirstBuffer(form, cam));
    form.Image1->setPicture(cam.BitmapCopy());
    NoteDeviceOutcome(form, cam, DeviceOperation::Video, snapped);
}

bool SelectedSegmentRecorded(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const camera::SegmentRecord *seg = SelectedSegment(form, cam);
    return seg && seg->Recorded != 0;
}

void ShowSegmentOrSnap(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const camera::SegmentRecord *seg = SelectedSegment(form, cam);
    if (!seg || seg->Recorded == 0) {
        SnapCamera(form, cam);
        return;
    }
    // Frame n of a recording is in the trigger buffer + n, wrapped once into
    // the segment.
    const int length = seg->LastBuffer - seg->FirstBuffer + 1;
    int buffer = seg->TriggerBuffer + cam.CurrentFrame;
    if (length > 0) {
        if (buffer > seg->LastBuffer)
            buffer -= length;
        if (buffer < seg->FirstBuffer)
            buffer += length;
    }
    cam.RenderBuffer(buffer);
    form.Image1->setPicture(cam.BitmapCopy());
}

}  // namespace cameraui
