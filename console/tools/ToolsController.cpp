/*
 * Routes the main image's mouse presses, moves and releases to the tool modes in a fixed
 * precedence. It also paints the grid, reticle points and marks over the picture. The constructor
 * wires the view's signals and a painter hook and hands reticle and analysis callbacks to the
 * window. Modes are flags in modes_, set through the Set methods and read on each mouse event.
 * UpdateCursor follows the changes to choose the pointer and to signal when another mode starts
 * while the track points' mode is on.
 */
#include "ToolsController.h"

#include <lumopci.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include "MeasureTools.h"
#include "PixelAnalysis.h"
#include "ReticleTool.h"
#include "ToolControls.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/ImagePainters.h"
#include "playback/ReviewMode.h"
#include "playback/SelectedSegment.h"
#include "window/CameraList.h"
#include "window/ImageQualityMenu.h"
#include "window/MainWindowParts.h"

namespace tools {

namespace {

const QString kSelectCamera = QStringLiteral("Please select a camera.");
// Index of User Defined in both white-balance combos, the menu and the camera's WhiteBalance
// field.
constexpr int kUserDefinedBalance = 4;

bool inside(QPoint pixel, const QImage &picture) {
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < picture.width() &&
           pixel.y() < picture.height();
}

}  // namespace

// Parenting to the form makes the controller the form's direct child, which is how ToolsOf finds
// it; the three tool groups each receive this controller.
ToolsController::ToolsController(window::MainWindowParts &form)
    : QObject(&form),
      form_(form),
      measure_(std::make_unique<MeasureTools>(*this)),
      reticle_(std::make_unique<ReticleTool>(*this)),
      analysis_(std::make_unique<PixelAnalysis>(*this)) {
    setObjectName(QStringLiteral("ToolsController"));
    platform::ImageView *view = form_.Image1;
    connect(
        view, &platform::ImageView::viewMouseDown, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Image1MouseDown(b, m, p); });
    connect(view, &platform::ImageView::viewMouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) {
                Image1MouseMove(b, m, p);
            });
    connect(
        view, &platform::ImageView::viewMouseUp, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Image1MouseUp(b, m, p); });
    playback::AddImage1Painter(form_, [this](QPainter &p) { Image1Paint(p); });
    form_.ReticleStepBack = [this] { reticle_->StepBack(); };
    form_.ReleaseReticle = [this] { reticle_->Release(); };
    form_.CloseReticleFile = [this] { reticle_->CloseFile(); };
    form_.ReleaseAnalysis = [this] { analysis_->Release(); };
}

ToolsController::~ToolsController() = default;

ToolsController *ToolsOf(const window::MainWindowParts &form) {
    return form.findChild<ToolsController *>(QString(), Qt::FindDirectChildrenOnly);
}

bool ToolsController::VideoSelected() const {
    return playback::ReviewingVideo(form_);
}

camera::TSonOfLumoCam *ToolsController::SelectedCamera() const {
    return camera::CameraInSlot(camera::CurrentCamera());
}

void ToolsController::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint view) {
    // The track points' mode takes the clicks alone (the motion analysis
    // serves it).
    if (modes_.TrackPoint)
        return;
    // The view position becomes a fractional image point and then the pixel under it; the pickers
    // take the pixel, while measuring and calibration take the fractional point.
    const ViewGeometry g = GeometryOf(*form_.Image1);
    const QPointF image = ViewToImage(view, g);
    const QPoint pixel = PixelPoint(image);

    // Only the band's start is stored here, and the previous band is dropped; the moves draw the
    // new one.
    if (modes_.AoiSelect) {
        bandStart_ = view;
        marks_.RemoveKind(MarkKind::RubberBand);
    }
    if (modes_.WhiteBalancePick) {
        if (VideoSelected())
            platform::ShowInformation(kSelectCamera, &form_);
        else
            pickWhiteBalance(pixel);
    }
    // The mode checks are not exclusive, so one press can serve several modes, but a reticle click
    // that Click accepts ends the press before any later mode sees it.
    if (modes_.Reticle) {
        if (VideoSelected())
            platform::ShowInformation(kSelectCamera, &form_);
        else if (reticle_->Click(pixel))
            return;
    }
    if (modes_.GridCentre) {
        if (VideoSelected())
            platform::ShowInformation(kSelectCamera, &form_);
        else
            measure_->GridCentreClick(pixel);
    }
    // An accepted average-over-time click likewise stops the modes below it.
    if (modes_.AverageOverTimePick && analysis_->AverageOverTimeClick(pixel))
        return;
    if (modes_.IntensityOverTimePick)
        analysis_->IntensityOverTimeClick(pixel);
    if (modes_.RowColumnPick)
        analysis_->RowColumnClick(pixel);
    if (analysis_->PeakWindowOpen())
        analysis_->PixelPeakClick(pixel);
    if (modes_.Measure)
        measure_->MeasurePress(image);
    if (modes_.Calibrate)
        measure_->CalibrationClick(image);
}

void ToolsController::Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                                      QPoint view) {
    const ViewGeometry g = GeometryOf(*form_.Image1);
    const QPointF image = ViewToImage(view, g);
    form_.XlocStatic->setText(ReadoutText(image.x()));
    form_.YlocStatic->setText(ReadoutText(image.y()));
    const bool left = buttons.testFlag(Qt::LeftButton);
    if (modes_.AoiSelect && left)
        ReplaceMark({MarkKind::RubberBand, bandStart_, view, Qt::white, 1});
    if (modes_.Measure && left)
        measure_->MeasureDrag(image);
    UpdateCursor();
    platform::ProcessEvents();
}

void ToolsController::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint view) {
    // On release the band is wiped and its two view corners become an image-pixel rectangle. A
    // waiting area average takes that rectangle; otherwise it becomes the Select preview.
    if (modes_.AoiSelect) {
        RemoveMarks(MarkKind::RubberBand);
        const PixelRect area = RubberBandRect(bandStart_, view, GeometryOf(*form_.Image1),
                                              form_.Image1->picture().size());
        if (analysis_->WaitingForArea())
            analysis_->AverageOverTimeArea(area);
        else
            previewArea(area);
    }
    if (modes_.Measure)
        measure_->MeasureRelease();
}

void ToolsController::previewArea(const PixelRect &area) {
    aoiSelection_ = area;
    form_.TLLAb->setText(TopLeftText(area));
    form_.BRLAb->setText(BottomRightText(area));
    // Only the current camera's row shows the preview: the marks are cleared, the image becomes
    // the area preview of its bitmap, and SetAOIButton is enabled.
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected)
            return;
        if (window::RowSlot(row) != camera::CurrentCamera())
            continue;
        marks_.Clear();
        form_.Image1->setPicture(AoiPreview(cam->BitmapShared(), area));
        platform::ProcessEvents();
        if (form_.SetAOIButton)
            form_.SetAOIButton->setEnabled(true);
    }
}

bool ToolsController::pickWhiteBalance(QPoint pixel) {
    camera::TSonOfLumoCam *cam = SelectedCamera();
    if (!cam || !cam->Connected)
        return false;
    const QImage bitmap = cam->BitmapShared();
    // A click beside the picture has no colour to take: the pick waits on.
    if (!inside(pixel, bitmap))
        return false;
    // The clicked pixel's channels become the user balance, e.g. a pixel (200, 180, 150) sets
    // UserWbRed 200, UserWbGreen 180 and UserWbBlue 150.
    const QRgb colour = bitmap.pixel(pixel);
    cam->UserWbRed = qRed(colour);
    cam->UserWbGreen = qGreen(colour);
    cam->UserWbBlue = qBlue(colour);
    // Ending the pick releases both picking buttons; both combos and the menu item then show User
    // Defined before the camera applies the balance.
    EndWhiteBalancePick();
    form_.WBCombo->setCurrentIndex(kUserDefinedBalance);
    form_.PostRecWB->setCurrentIndex(kUserDefinedBalance);
    window::CheckWhiteBalanceItem(form_, kUserDefinedBalance);
    cam->WhiteBalance = kUserDefinedBalance;
    cam->ApplyBalance();
    // A recorded segment is redrawn through playback; a live camera renders its last captured
    // buffer again and shows its bitmap, with the cross-hair overlay when that is on.
    if (playback::SelectedSegmentRecorded(form_, *cam)) {
        playback::ShowFrame(form_, camera::CurrentCamera());
    } else {
        // Before the first capture there is no buffer to render again.
        if (const int buffer = pxd_capturedBuffer(cam->UnitMask()); buffer > 0)
            cam->RenderBuffer(buffer);
        form_.Image1->setPicture(cam->BitmapShared(),
                                 form_.CrossHairOn
                                     ? playback::CrossHairOverlay(form_.CrossHairColor)
                                     : platform::ImageView::Overlay{});
    }
    return true;
}

void ToolsController::Image1Paint(QPainter &p) {
    const QImage &picture = form_.Image1->picture();
    if (picture.isNull())
        return;
    const ViewGeometry g = GeometryOf(*form_.Image1);
    // The grid and reticle are clipped to the visible part of the picture so they stay off the
    // empty view around it; the marks are painted after restore, outside that clip.
    const QRect shown = form_.Image1->pictureRect() & form_.Image1->viewport()->rect();
    p.save();
    p.setClipRect(shown);
    measure_->PaintGrid(p, g, picture.size());
    reticle_->Paint(p, g);
    p.restore();
    marks_.Paint(p, g, picture.cacheKey(), picture.size());
}

bool ToolsController::OtherModeOn() const {
    // A copy with TrackPoint cleared is tested, and AoiSelect is added because WantsCross leaves
    // it out.
    ToolModes others = modes_;
    others.TrackPoint = false;
    return others.WantsCross() || others.AoiSelect;
}

void ToolsController::EndOtherModes() {
    window::MainWindowParts &f = form_;
    // Each mode is ended by clicking its own checked button, so that button's handler runs its
    // usual teardown; each Cancel is pressed only while it is enabled.
    for (QToolButton *b : {f.MeasuringSpeed2, f.CalibrateSpeed2, f.SetPolarCentreSpeed,
                           f.MeasurereticleSPeed, f.WBSpeed1, f.SelectAOISpeed})
        if (b && b->isChecked())
            b->click();
    for (QPushButton *cancel : {f.PixelOTCancelBut, f.PixelAOTCancelBut})
        if (cancel && cancel->isEnabled())
            cancel->click();
    analysis_->EndRowColumnPick();
}

void ToolsController::UpdateCursor() {
    const bool otherOn = OtherModeOn();
    // started is true only on the call where some other mode goes from off to on, e.g. Measure
    // turning on while TrackPoint is on emits OtherModeStarted once and later moves do not.
    const bool started = otherOn && !otherModeWasOn_;
    otherModeWasOn_ = otherOn;
    if (started && modes_.TrackPoint)
        emit OtherModeStarted();
    QWidget *surface = form_.Image1->viewport();
    const Qt::CursorShape shape = modes_.WantsCross() ? Qt::CrossCursor : Qt::ArrowCursor;
    if (surface->cursor().shape() != shape)
        surface->setCursor(shape);
}

void ToolsController::AddMark(const Mark &mark) {
    marks_.Add(mark, form_.Image1->picture().cacheKey());
    RepaintImage();
}

void ToolsController::ReplaceMark(const Mark &mark) {
    marks_.Replace(mark, form_.Image1->picture().cacheKey());
    RepaintImage();
}

void ToolsController::RemoveMarks(MarkKind kind) {
    marks_.RemoveKind(kind);
    RepaintImage();
}

void ToolsController::RepaintImage() {
    form_.Image1->viewport()->update();
}

void ToolsController::ShowPictureAgain(camera::TSonOfLumoCam &cam) {
    marks_.Clear();
    form_.Image1->setPicture(cam.BitmapShared(),
                             form_.CrossHairOn ? playback::CrossHairOverlay(form_.CrossHairColor)
                                               : platform::ImageView::Overlay{});
}

void ToolsController::SetAoiSelection(bool on) {
    // Select and the area average share the mode: it stays on while either
    // still waits for its rectangle.
    const bool selectDown = form_.SelectAOISpeed && form_.SelectAOISpeed->isChecked();
    // With Select still checked or the area average still waiting, a request to turn off keeps the
    // mode on; the band is removed only when the mode really ends.
    on = on || selectDown || analysis_->WaitingForArea();
    modes_.AoiSelect = on;
    if (!on)
        RemoveMarks(MarkKind::RubberBand);
    UpdateCursor();
}

void ToolsController::SetWhiteBalancePick(bool on) {
    modes_.WhiteBalancePick = on;
    UpdateCursor();
}

void ToolsController::EndWhiteBalancePick() {
    for (QAbstractButton *b : {form_.WBSpeed1, form_.WBspeed2})
        if (b) {
            // Blocking signals keeps the unchecking from running the buttons' handlers; the mode
            // is then turned off directly.
            const QSignalBlocker quiet(b);
            b->setChecked(false);
        }
    SetWhiteBalancePick(false);
}

}  // namespace tools
