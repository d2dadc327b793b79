/*
 * Carries out the zoom commands on the main image Image1 and keeps ZoomLabel and the selected
 * camera's remembered zoom in step. Stepping goes through SteppedZoom, and the zoom fitted at
 * connection goes through FitZoom.
 */
#include "ZoomCommands.h"

#include <QLabel>
#include <algorithm>

#include "ReviewMode.h"
#include "ZoomFit.h"
#include "ZoomSteps.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "window/MainWindowParts.h"

namespace playback {

namespace {

void rememberZoom(window::MainWindowParts &form, double zoom) {
    // While a video is reviewed, the cameras' remembered zooms are left unchanged.
    if (ReviewingVideo(form))
        return;
    if (camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera()))
        cam->Zoom = zoom;
}

void zoomBy(window::MainWindowParts &form, int steps) {
    // For example, zoom 1.0 with one step in gives 1.1, and the label reads "110%".
    const double zoom = SteppedZoom(form.Image1->zoom(), steps);
    form.Image1->setZoom(zoom);
    rememberZoom(form, zoom);
    form.ZoomLabel->setText(ZoomLabelText(zoom));
    const QPoint at = form.Image1->scrollPosition();
    // Negative scroll offsets are raised to 0 on each axis.
    form.Image1->setScrollPosition({std::max(at.x(), 0), std::max(at.y(), 0)});
    form.Image1->viewport()->update();
}

}  // namespace

void ZoomInButClick(window::MainWindowParts &form) {
    zoomBy(form, 1);
}

void ZoomOutButClick(window::MainWindowParts &form) {
    zoomBy(form, -1);
}

void NoZoomButClick(window::MainWindowParts &form) {
    form.Image1->setScrollPosition({0, 0});
    form.Image1->setZoom(1.0);
    rememberZoom(form, 1.0);
    form.ZoomLabel->setText(ZoomLabelText(1.0));
    form.Image1->viewport()->update();
}

void FitZoomAtConnection(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const int viewWidth = form.Image1->viewport()->width();
    // A view 800 wide and a picture 1280 wide try 1.0, 0.9, 0.8 and 0.7, which are all too wide,
    // and settle on 0.6 (768 pixels).
    const double zoom =
        viewWidth < cam.ImageWidth ? FitZoom(viewWidth, cam.ImageWidth) : form.Image1->zoom();
    cam.Zoom = zoom;
    form.Image1->setZoom(zoom);
    form.ZoomLabel->setText(ZoomLabelText(zoom));
}

void ShowCameraZoom(window::MainWindowParts &form, const camera::TSonOfLumoCam &cam) {
    form.Image1->setZoom(cam.Zoom);
    form.ZoomLabel->setText(ZoomLabelText(form.Image1->zoom()));
}

}  // namespace playback
