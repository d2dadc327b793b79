#include "FrameDisplay.h"

#include "SelectedSegment.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "window/MainWindowParts.h"

namespace playback {

void ShowFrame(window::MainWindowParts &form, int slot) {
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam)
        return;
    if (const camera::SegmentRecord *seg = SelectedSegment(form, *cam))
        cam->RenderBuffer(camera::BufferForFrame(*seg, cam->CurrentFrame));
    form.Image1->setPicture(cam->BitmapCopy());
}

}  // namespace playback
