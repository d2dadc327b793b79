/*
 * Debounces the brightness and contrast spins through the window's Timer1: each spin change
 * restarts it, and only its timeout copies both spin values onto the selected camera and shows
 * that camera's frame again.
 */
#include "BrightContrastDebounce.h"

#include <QSpinBox>
#include <QTimer>

#include "FrameDisplay.h"
#include "ReviewMode.h"
#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"
#include "window/MainWindowParts.h"

namespace playback {

BrightContrastDebounce::BrightContrastDebounce(window::MainWindowParts &form)
    : QObject(&form), form_(form) {
    form_.Timer1->setSingleShot(true);
    form_.Timer1->setInterval(kIntervalMs);
    connect(form_.Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void BrightContrastDebounce::BrightContSpinChange() {
    // start() on a running timer restarts it, so only the last change of a burst reaches
    // Timer1Timer.
    form_.Timer1->start(kIntervalMs);
}

void BrightContrastDebounce::Timer1Timer() {
    form_.Timer1->stop();
    if (ReviewingVideo(form_)) {
        platform::ShowInformation(QStringLiteral("Option not avaiable with AVI review."), &form_);
        return;
    }
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    if (!cam || !cam->Connected) {
        platform::ShowInformation(QStringLiteral("Selected camera is not connected."), &form_);
        return;
    }
    cam->Brightness = form_.BrightSpin->value();
    cam->Contrast = form_.ContrastSpin->value();
    ShowFrame(form_, camera::CurrentCamera());
}

}  // namespace playback
