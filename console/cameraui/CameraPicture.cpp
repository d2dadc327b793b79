#include "CameraPicture.h"

#include "DeviceFaults.h"

#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "window/MainWindowParts.h"

namespace cameraui {

void SnapCamera(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    // A head lost before may answer again: it gets its settings before its
    // picture is shown.
    if (cam.Health != camera::DeviceState::Working)
        CheckHeadBeforeUse(form, cam, true);
    const bool snapped = cam.SnapFrame(playback::SelectedSegmentFirstBuffer(form, cam));
    form.Image1->setPicture(cam.BitmapCopy());
    NoteDeviceOutcome(form, cam, DeviceOperation::Video, snapped);
}

void ShowSegmentOrSnap(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    if (playback::SelectedSegmentRecorded(form, cam))
        playback::ShowFrame(form, cam.Position - 1);
    else
        SnapCamera(form, cam);
}

}  // namespace cameraui
