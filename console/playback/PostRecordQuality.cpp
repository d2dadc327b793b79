/*
 * Handles the post-record white-balance and gamma lists. Each handler acts only on the selected
 * camera when it is connected: it stores the new value on the camera, has the camera apply it, and
 * shows the current frame again.
 */
#include "PostRecordQuality.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "FrameDisplay.h"
#include "camera/ImageAdjustment.h"
#include "camera/TarvoClass.h"
#include "platform/Pause.h"
#include "window/ImageQualityMenu.h"
#include "window/MainWindowParts.h"

namespace playback {

namespace {

// The pause between the two white-balance sends in PostRecWBChange.
constexpr int kBalanceSettleMs = 100;

camera::TSonOfLumoCam *selectedConnectedCamera() {
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    // Null both when the current slot holds no camera and when its camera is not connected; the
    // handlers then return without touching anything.
    return cam && cam->Connected ? cam : nullptr;
}

}  // namespace

void PostRecWBChange(window::MainWindowParts &form) {
    camera::TSonOfLumoCam *cam = selectedConnectedCamera();
    if (!cam)
        return;
    // The two lists share item order, so the same index is used for WBCombo, the camera and the
    // menu.
    const int index = form.PostRecWB->currentIndex();
    {
        // The record list only follows; its own change handling stays out.
        const QSignalBlocker quiet(form.WBCombo);
        form.WBCombo->setCurrentIndex(index);
    }
    cam->WhiteBalance = index;
    cam->ApplyBalance();
    platform::Pause(kBalanceSettleMs);
    cam->ApplyBalance();
    ShowFrame(form, camera::CurrentCamera());
    window::CheckWhiteBalanceItem(form, index);
}

void PostGammaComboChange(window::MainWindowParts &form) {
    camera::TSonOfLumoCam *cam = selectedConnectedCamera();
    if (!cam)
        return;
    // The camera stores the gamma value GammaForIndex gives for the list index, not the index
    // itself.
    cam->Gamma = camera::GammaForIndex(form.PostGammaCombo->currentIndex());
    window::CheckGammaItem(form, form.PreGammaCombo->currentIndex());
    cam->ApplyBalance();
    ShowFrame(form, camera::CurrentCamera());
    platform::Pause(kBalanceSettleMs);
}

}  // namespace playback
