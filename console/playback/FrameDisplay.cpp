/*
 * Turns a camera's current frame number into its buffer and renders that buffer into the camera's
 * bitmap. It then burns in the frame-information line when asked, and hands the shared picture to
 * the main and full-screen views with an optional cross-hair overlay. The window's Busy flag is
 * set for the whole call and restored afterwards, so a call made inside a playback tick leaves it
 * set.
 */
#include "FrameDisplay.h"

#include <QLabel>
#include <QTime>

#include "CrossHair.h"
#include "FrameInfoOverlay.h"
#include "FrameInfoText.h"
#include "SelectedSegment.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace playback {

namespace {

// The window's busy flag while a frame is shown; an outer owner (a playback
// tick) keeps it.
class BusyWhile {
  public:
    // Keeps the flag's earlier value so the destructor restores it rather than clearing it; a call
    // made while already busy returns with the flag still true.
    explicit BusyWhile(bool &flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~BusyWhile() { flag_ = was_; }
    BusyWhile(const BusyWhile &) = delete;
    BusyWhile &operator=(const BusyWhile &) = delete;

  private:
    bool &flag_;
    bool was_;
};

void logCam(const camera::TSonOfLumoCam &cam, const char *what, std::int64_t value) {
    state::DebugLog(QStringLiteral("Cam") + QString::number(cam.Position) +
                    QString::fromLatin1(what) + QString::number(value));
}

}  // namespace

bool TakeDisplayedBuffer(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const camera::SegmentRecord *seg = SelectedSegment(form, cam);
    if (!seg || seg->Recorded == 0)
        return false;
    const std::int32_t buffer = camera::BufferForFrame(*seg, cam.CurrentFrame);
    if (state::Lumoreg().dbon) {
        logCam(cam, " Showing Frame ", cam.CurrentFrame);
        logCam(cam, " Trigger Buffer is ", seg->TriggerBuffer);
        // The raw sum of trigger buffer and frame is logged beside the adjusted buffer from
        // BufferForFrame; widening to 64 bits keeps that sum from overflowing.
        logCam(cam, " Current Buffer is ", std::int64_t{seg->TriggerBuffer} + cam.CurrentFrame);
        logCam(cam, " Adjusted Buffer is ", buffer);
    }
    cam.CurrentBuffer = buffer;
    return true;
}

platform::ImageView::Overlay CrossHairOverlay(const QColor &colour) {
    return [colour](QPainter &p, const QSize &picture) {
        DrawCrossHair(p, picture, colour, kCrossHairPen);
    };
}

void ShowFrame(window::MainWindowParts &form, int slot) {
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam)
        return;
    BusyWhile busy(form.Busy);
    // Slots 0 up to the shown slot all get their buffer updated, not only this one; a slot with no
    // camera is skipped.
    for (int j = 0; j <= slot; ++j)
        if (camera::TSonOfLumoCam *other = camera::CameraInSlot(j))
            TakeDisplayedBuffer(form, *other);

    cam->RenderBuffer(cam->CurrentBuffer);
    if (state::Lumoreg().Finfo == 1)
        BurnFrameInfo(*cam, cam->CurrentFrame);

    // The views share the bitmap's pixels; the cross-hair is drawn over them.
    const QImage picture = cam->BitmapShared();
    const platform::ImageView::Overlay overlay =
        form.CrossHairOn ? CrossHairOverlay(form.CrossHairColor) : platform::ImageView::Overlay{};
    form.Image1->setPicture(picture, overlay);
    // A hidden full-screen window is not updated.
    if (form.FullScreenWindow && form.FullScreenImage && form.FullScreenWindow->isVisible())
        form.FullScreenImage->setPicture(picture, overlay);
    if (form.BuffStatus && !form.BuffStatus->isHidden())
        form.BuffStatus->setText(BufferStatusText(QTime::currentTime(), cam->CurrentBuffer));
    // The grid and the reticle are drawn by Image1's painters when the new
    // picture is painted.
}

}  // namespace playback
