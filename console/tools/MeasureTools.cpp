/*
 * Handles the measuring part of the Tools page on behalf of ToolsController: calibration from two
 * clicked points, distance measurement by press, drag and release, the overlay grid, and the
 * cross-hair and colour panels. The constructor wires the form's widgets to handlers. Twin buttons
 * share one handler that receives the button clicked, and setBoth keeps both twins in step. The
 * controller routes image clicks here according to its Modes flags, which these handlers switch on
 * and off. The calibration factor and unit are stored on the form and feed both measurements and
 * grid spacing.
 */
#include "MeasureTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "Calibrate.h"
#include "Calibration.h"
#include "ToolControls.h"
#include "ToolDialogs.h"
#include "ToolsController.h"
#include "camera/Rounding.h"
#include "camera/TarvoClass.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "playback/FrameDisplay.h"
#include "window/MainWindowParts.h"

namespace tools {

namespace {

const QString kNotWithVideo = QStringLiteral("Option not avaiable with AVI review.");
const QString kNotConnected = QStringLiteral("Selected camera is not connected.");

// The buttons' signals are blocked while their state is set, so this change in code is not
// reported as a user's action.
void setBoth(QToolButton *a, QToolButton *b, bool down) {
    for (QToolButton *t : {a, b}) {
        const QSignalBlocker quiet(t);
        t->setChecked(down);
    }
}

}  // namespace

MeasureTools::MeasureTools(ToolsController &tools) : tools_(tools) {
    window::MainWindowParts &f = tools_.Form();
    // The controller is the connection context, so Qt drops these connections when the controller
    // is destroyed.
    QObject *ctx = &tools_;
    for (QToolButton *b : {f.CalibrateSpeed, f.CalibrateSpeed2})
        QObject::connect(b, &QToolButton::clicked, ctx, [this, b] { CalibrateSpeed2Click(b); });
    for (QToolButton *b : {f.MeasuringSpeed, f.MeasuringSpeed2})
        QObject::connect(b, &QToolButton::clicked, ctx, [this, b] { MeasuringSpeedClick(b); });
    QObject::connect(f.GridOnSpeed, &QToolButton::clicked, ctx, [this] { GridOnSpeedClick(); });
    for (QRadioButton *r : f.GridTypeButtons)
        QObject::connect(r, &QRadioButton::clicked, ctx, [this] { GridTypeRadioClick(); });
    QObject::connect(f.FreqSpin, &QLineEdit::returnPressed, ctx, [this] { FreqSpinKeyDown(); });
    QObject::connect(f.rotategridspin, &QSpinBox::valueChanged, ctx,
                     [this] { rotategridspinChange(); });
    QObject::connect(f.SetPolarCentreSpeed, &QToolButton::clicked, ctx,
                     [this] { SetPolarCentreSpeedClick(); });
    QObject::connect(f.SpeedButton1, &QToolButton::clicked, ctx, [this] { SpeedButton1Click(); });
    QObject::connect(f.MTcrossColour, &QPushButton::clicked, ctx, [this] { MTcrossColourClick(); });
    QObject::connect(f.GRColour, &QPushButton::clicked, ctx, [this] { GRColourClick(); });
    QObject::connect(f.CRColour, &QPushButton::clicked, ctx, [this] { CRColourClick(); });
}

// With video selected, the button is returned to wasChecked without signals and the answer is
// false. With no camera, a mode-starting button (endsMode true) gets false and its caller must end
// the mode. The grid and polar-centre buttons pass false for endsMode, so they still go ahead.
bool MeasureTools::toolButtonAllowed(QToolButton *button, bool wasChecked, bool endsMode) {
    window::MainWindowParts &f = tools_.Form();
    if (tools_.VideoSelected()) {
        platform::ShowInformation(kNotWithVideo, &f);
        const QSignalBlocker quiet(button);
        button->setChecked(wasChecked);
        return false;
    }
    if (!tools_.SelectedCamera()) {
        platform::ShowInformation(kNotConnected, &f);
        return !endsMode;
    }
    return true;
}

QColor MeasureTools::MarkerColour() const {
    return PanelColour(tools_.Form().MTcrossColour);
}

// Calibration

void MeasureTools::setCalibrating(bool on) {
    window::MainWindowParts &f = tools_.Form();
    // firstPointTaken_ is reset so every calibration starts with the first point. The status text
    // is set either way but shown only while the mode is on.
    tools_.Modes().Calibrate = on;
    setBoth(f.CalibrateSpeed, f.CalibrateSpeed2, on);
    firstPointTaken_ = false;
    f.CalStatus->setText(QStringLiteral("Click the First Calibration point"));
    f.CalStatus->setVisible(on);
    tools_.UpdateCursor();
}

void MeasureTools::CalibrateSpeed2Click(QToolButton *sender) {
    const bool on = sender->isChecked();
    // The click has already toggled the button, so the state before the click is !on.
    if (!toolButtonAllowed(sender, !on, true)) {
        // With video selected the guard has already put the button back. With no camera, the mode
        // is switched off and both twins are unchecked.
        if (!tools_.VideoSelected())
            setCalibrating(false);
        return;
    }
    setCalibrating(on);
    tools_.Form().SidePC->setCurrentWidget(tools_.Form().Measure);
}

void MeasureTools::CalibrationClick(QPointF image) {
    window::MainWindowParts &f = tools_.Form();
    // Each calibration click leaves a view-space cross in the marker colour.
    tools_.AddMark({MarkKind::ViewCross, image, {}, MarkerColour(), 1});
    if (!firstPointTaken_) {
        firstPoint_ = image;
        firstPointTaken_ = true;
        f.CalStatus->setText(QStringLiteral("Click the Second Calibration point"));
        return;
    }
    secondPoint_ = image;
    // The distance between the two image points, fractions included, is kept for the dialog and
    // for PixelDistanceOfCalibration.
    pixelDistance_ = PixelDistance(firstPoint_, secondPoint_);
    runCalibrationDialog();
    f.CalStatus->setText(QStringLiteral("Click the first Calibration point"));
    f.CalStatus->setVisible(false);
    // Showing the picture again removes the two crosses. Without a camera the marks are cleared
    // directly.
    if (camera::TSonOfLumoCam *cam = tools_.SelectedCamera())
        tools_.ShowPictureAgain(*cam);
    else
        tools_.Marks().Clear();
    tools_.RepaintImage();
}

void MeasureTools::runCalibrationDialog() {
    window::MainWindowParts &f = tools_.Form();
    // The dialog starts from the current factor and unit and from the measured pixel distance.
    TCalform dialog(&f, static_cast<float>(f.DistanceFactor), f.DistanceUnit, pixelDistance_);
    if (platform::RunDialog(dialog) == QDialog::Accepted)
        TakeCalibration(dialog.Scale(), dialog.Unit());
    // The mode ends whether or not the dialog was accepted.
    setCalibrating(false);
}

void MeasureTools::TakeCalibration(float scale, const QString &unit) {
    window::MainWindowParts &f = tools_.Form();
    f.DistanceFactor = scale;
    f.DistanceUnit = unit;
    f.CalStatic->setText(CalibrationText(scale, unit));
    f.frequnitlab->setText(unit);
    tools_.RepaintImage();  // a grid shown takes the new spacing
}

// Measure

void MeasureTools::setMeasuring(bool on) {
    window::MainWindowParts &f = tools_.Form();
    tools_.Modes().Measure = on;
    // measuring_ is reset so that a drag after toggling draws nothing until a new press.
    measuring_ = false;
    setBoth(f.MeasuringSpeed, f.MeasuringSpeed2, on);
    tools_.UpdateCursor();
}

void MeasureTools::MeasuringSpeedClick(QToolButton *sender) {
    const bool on = sender->isChecked();
    if (!toolButtonAllowed(sender, !on, true)) {
        if (!tools_.VideoSelected())
            setMeasuring(false);
        return;
    }
    tools_.EndWhiteBalancePick();
    setMeasuring(on);
    tools_.Form().SidePC->setCurrentWidget(tools_.Form().Measure);
    // Switching measuring off removes the last line, which would otherwise stay until the next
    // press.
    if (!on) {
        tools_.RemoveMarks(MarkKind::MeasureLine);
        if (camera::TSonOfLumoCam *cam = tools_.SelectedCamera())
            tools_.ShowPictureAgain(*cam);
    }
}

void MeasureTools::MeasurePress(QPointF image) {
    // The last line stays until a new measurement starts.
    tools_.RemoveMarks(MarkKind::MeasureLine);
    measureStart_ = image;
    measuring_ = true;
}

void MeasureTools::MeasureDrag(QPointF image) {
    // A press that ended before the measure step started no line.
    if (!measuring_)
        return;
    window::MainWindowParts &f = tools_.Form();
    // ReplaceMark keeps exactly one measure line, which follows the drag.
    tools_.ReplaceMark({MarkKind::MeasureLine, measureStart_, image, MarkerColour(), 1});
    // The distance is in image pixels. MeasureText receives it together with the calibration
    // factor and unit.
    const float distance = PixelDistance(measureStart_, image);
    f.Measurestatic->setText(
        MeasureText(distance, static_cast<float>(f.DistanceFactor), f.DistanceUnit));
}

void MeasureTools::MeasureRelease() {
    // The line and its distance stay in view until the next measurement.
    measuring_ = false;
}

// Grid

GridSettings MeasureTools::Grid() const {
    const window::MainWindowParts &f = tools_.Form();
    GridSettings g;
    g.Shown = gridShown_;
    // The radio buttons are checked in index order, so the last checked one wins. If none is
    // checked, Type keeps the default of GridSettings.
    for (int i = 0; i < 4; ++i)
        if (f.GridTypeButtons[i]->isChecked())
            g.Type = static_cast<GridType>(i);
    g.Centre = gridCentre();
    g.Spacing = GridSpacingPixels(f.FreqSpin->text(), f.DistanceFactor);
    g.Rotation = WrappedRotation(f.rotategridspin->value());
    g.Colour = PanelColour(f.GRColour);
    return g;
}

QPoint MeasureTools::GridCentreFor(QSize picture) const {
    // A null point, (0, 0), means no centre was chosen. A centre picked at pixel (0, 0) therefore
    // also falls back to the picture's centre.
    return gridCentre_.isNull() ? QPoint(picture.width() / 2, picture.height() / 2) : gridCentre_;
}

QPoint MeasureTools::gridCentre() const {
    if (!gridCentre_.isNull())
        return gridCentre_;
    // Integer halves of the camera picture: 1280 x 1024 gives (640, 512), and a width of 101 gives
    // x 50. With no camera the result stays (0, 0), that is, still unset.
    if (const camera::TSonOfLumoCam *cam = tools_.SelectedCamera())
        return {cam->ImageWidth / 2, cam->ImageHeight / 2};
    return {};
}

void MeasureTools::SetGridShown(bool shown) {
    gridShown_ = shown;
}

void MeasureTools::RecomputeGridCentre() {
    // The centre is cleared first so that gridCentre recomputes it from the camera size instead of
    // returning the old one.
    gridCentre_ = QPoint();
    gridCentre_ = gridCentre();
}

void MeasureTools::PaintGrid(QPainter &p, const ViewGeometry &g, QSize picture) {
    // Nothing is drawn while the grid is hidden or the zoom is below 0.1.
    if (!gridShown_ || g.Zoom < 0.1)
        return;
    // An unset centre becomes the picture's centre and stays there.
    gridCentre_ = gridCentre();
    const GridSettings grid = Grid();
    GridLayout layout;
    // The layout is built in view coordinates. Example: a 640 x 480 picture at zoom 0.5 gives a
    // 320 x 240 area, and a spacing of 20 image pixels gives a step of 10.
    layout.Centre = ImageToView(grid.Centre, g);
    layout.Area = QSize(static_cast<int>(camera::RoundToInt(picture.width() * g.Zoom)),
                        static_cast<int>(camera::RoundToInt(picture.height() * g.Zoom)));
    layout.Step = grid.Spacing * g.Zoom;
    layout.Rotation = grid.Rotation;
    DrawGridShapes(p, GridShapesFor(grid.Type, layout), layout.Centre, grid.Colour, 1);
}

void MeasureTools::GridOnSpeedClick() {
    window::MainWindowParts &f = tools_.Form();
    // Passing false for endsMode lets the grid toggle without a camera. Only the video case is
    // refused.
    if (!toolButtonAllowed(f.GridOnSpeed, !f.GridOnSpeed->isChecked(), false))
        return;
    gridShown_ = f.GridOnSpeed->isChecked();
    renderAgain();
}

void MeasureTools::GridTypeRadioClick() {
    renderAgain();
}

void MeasureTools::FreqSpinKeyDown() {
    QLineEdit *freq = tools_.Form().FreqSpin;
    // The field is rewritten with CheckedFrequency's form of its text before the grid is drawn
    // again.
    freq->setText(CheckedFrequency(freq->text()));
    renderAgain();
}

void MeasureTools::rotategridspinChange() {
    QSpinBox *spin = tools_.Form().rotategridspin;
    const int wrapped = WrappedRotation(spin->value());
    // The wrapped value is written back with signals blocked, so valueChanged does not re-enter
    // this handler.
    if (wrapped != spin->value()) {
        const QSignalBlocker quiet(spin);
        spin->setValue(wrapped);
    }
    renderAgain();
}

void MeasureTools::SetPolarCentreSpeedClick() {
    QToolButton *b = tools_.Form().SetPolarCentreSpeed;
    if (!toolButtonAllowed(b, !b->isChecked(), false))
        return;
    // While GridCentre is on, the controller passes the next image click to GridCentreClick.
    tools_.Modes().GridCentre = b->isChecked();
    tools_.UpdateCursor();
}

void MeasureTools::GridCentreClick(QPoint pixel) {
    window::MainWindowParts &f = tools_.Form();
    // The clicked pixel becomes the fixed centre and is marked with a cross in the grid colour.
    // The mode then ends and its button is unchecked without signals.
    gridCentre_ = pixel;
    tools_.AddMark({MarkKind::ViewCross, pixel, {}, PanelColour(f.GRColour), 1});
    tools_.Modes().GridCentre = false;
    {
        const QSignalBlocker quiet(f.SetPolarCentreSpeed);
        f.SetPolarCentreSpeed->setChecked(false);
    }
    tools_.UpdateCursor();
    renderAgain();
}

// Cross-hair and colours

void MeasureTools::renderAgain() {
    window::MainWindowParts &f = tools_.Form();
    // The current frame is rendered again only when capture is idle and the selected camera is
    // connected. Otherwise only the image widget repaints, drawing marks and grid over the picture
    // it already has.
    if (f.CaptureMode == window::CaptureModes::Idle && tools_.SelectedCamera() &&
        tools_.SelectedCamera()->Connected)
        playback::ShowFrame(f, camera::CurrentCamera());
    tools_.RepaintImage();
}

void MeasureTools::SpeedButton1Click() {
    window::MainWindowParts &f = tools_.Form();
    f.CrossHairOn = f.SpeedButton1->isChecked();
    // When the form has a live-view hook and it reports that it took the cross-hair, no
    // re-rendering is needed.
    if (f.LiveViewCrossHair && f.LiveViewCrossHair(f.CrossHairOn, f.CrossHairColor))
        return;
    renderAgain();
}

void MeasureTools::MTcrossColourClick() {
    window::MainWindowParts &f = tools_.Form();
    const QColor c = ChooseColour(&f, PanelColour(f.MTcrossColour));
    // An invalid colour leaves the panel and the drawing unchanged.
    if (!c.isValid())
        return;
    SetPanelColour(f.MTcrossColour, c);
    renderAgain();
}

void MeasureTools::GRColourClick() {
    window::MainWindowParts &f = tools_.Form();
    const QColor c = ChooseColour(&f, PanelColour(f.GRColour));
    if (!c.isValid())
        return;
    SetPanelColour(f.GRColour, c);
    renderAgain();
}

void MeasureTools::CRColourClick() {
    window::MainWindowParts &f = tools_.Form();
    const QColor c = ChooseColour(&f, f.CrossHairColor);
    if (!c.isValid())
        return;
    // The colour is kept on the form as well as on the panel, because the live-view hook and later
    // calls read f.CrossHairColor.
    f.CrossHairColor = c;
    SetPanelColour(f.CRColour, c);
    if (f.LiveViewCrossHair && f.LiveViewCrossHair(f.CrossHairOn, c))
        return;
    renderAgain();
}

}  // namespace tools
