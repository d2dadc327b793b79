/*
 * Snaps the selected camera's frame after two checks: MayOverwriteRecording may ask the operator,
 * then ReleaseRecordingAt frees the selected segment's first buffer. If either refuses, the
 * camera's frame is shown again and nothing is snapped. A disconnected camera is skipped, and
 * pending events are processed before returning.
 */
#include "SnapCommand.h"

#include "UnsavedRecording.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraPicture.h"
#include "cameraui/RecordingOffer.h"
#include "platform/ImageView.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

void SnapButClick(window::MainWindowParts &form) {
    const int slot = camera::CurrentCamera();
    // Rows are looked up by slot + 1, so slot 0 is row 1.
    if (!window::CameraRowAt(form.InputGrid, slot + 1))
        return;
    platform::BusyCursor busy;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (cam && cam->Connected) {
        if (!MayOverwriteRecording(form, *cam, GuardedChange::Snap) ||
            !ReleaseRecordingAt(form, *cam, playback::SelectedSegmentFirstBuffer(form, *cam))) {
            playback::ShowFrame(form, slot);
            return;
        }
        cameraui::SnapCamera(form, *cam);
        cameraui::WithdrawDeletedRecording(form);
    }
    platform::ProcessEvents();
}

}  // namespace acquisition
