/*
 * Handles the record-settings controls and pushes each change to every camera listed in the input
 * grid. The frame rate, shutter, trigger, gain, gamma and white balance lists, the Image Quality
 * menu items, the low-light button and the area-of-interest controls are all wired in the
 * constructor. Changes that resize or retime the heads first ask MayOverwriteRecording and restore
 * the list when the operator declines. They stop a running view, reprogram the cameras row by row,
 * reapply segmentation and settings, and then snap through pressSnap or snapCurrentBuffer. The
 * window changes end by calling FrameRateComboChange, so most reprogramming funnels through it.
 */
#include "RecordSettingsController.h"

#include <lumopci.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <optional>

#include "AcquisitionController.h"
#include "CustShutter.h"
#include "Custom.h"
#include "CustomTrig.h"
#include "CustomTriggerArithmetic.h"
#include "RecordLists.h"
#include "SnapCommand.h"
#include "UnsavedRecording.h"
#include "camera/ImageAdjustment.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/DeviceFaults.h"
#include "cameraui/RecordingOffer.h"
#include "cameraui/ShutterEntries.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/PostRecordQuality.h"
#include "playback/SelectedSegment.h"
#include "state/Settings.h"
#include "tools/ToolEntryPoints.h"
#include "window/CameraList.h"
#include "window/ImageQualityMenu.h"
#include "window/MainWindowParts.h"

namespace acquisition {

using camera::TSonOfLumoCam;
using cameraui::CustomShutterEntry;
using cameraui::IsCustomShutterEntry;
using cameraui::kCustomShutterEntry;
using cameraui::RoundedMicroseconds;
using cameraui::ShutterEntry;
using cameraui::ShutterForMicroseconds;
using cameraui::ShutterOfEntry;
using cameraui::ShutterWithinFrame;
using cameraui::TruncatedMicroseconds;
using window::CaptureModes;

namespace {

// TRiggerCombo entry that opens the custom trigger dialog; BitBtn1Click selects it directly.
constexpr int kCustomTriggerIndex = 3;
// Settle times in milliseconds, given to platform::Pause after the heads are reprogrammed, after a
// stop, after a low-light change and between balance passes.
constexpr int kSettleMs = 500;
constexpr int kStopSettleMs = 250;
constexpr int kLowLightSettleMs = 50;
constexpr int kBalanceSettleMs = 100;

// The camera in the row's slot, or null when the slot has none or it is not connected.
TSonOfLumoCam *connectedCamera(const QTreeWidgetItem *row) {
    TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
    return cam && cam->Connected ? cam : nullptr;
}

TSonOfLumoCam *selectedCamera() {
    return camera::CameraInSlot(camera::CurrentCamera());
}

TSonOfLumoCam *selectedConnectedCamera() {
    TSonOfLumoCam *cam = selectedCamera();
    return cam && cam->Connected ? cam : nullptr;
}

// Text not found in the list leaves the current selection unchanged.
void selectEntry(QComboBox *list, const QString &text) {
    const int i = list->findText(text);
    if (i >= 0)
        list->setCurrentIndex(i);
}

// The gamma list entry of a camera's gamma (0, which the grabber takes as
// 1.0, shows "1").
int gammaEntry(double gamma) {
    // Compares against the four list values with a 1e-6 tolerance; a gamma matching none of them
    // falls back to entry 0.
    const double g = camera::EffectiveGamma(gamma);
    for (int i = 0; i < 4; ++i)
        if (std::abs(camera::GammaForIndex(i) - g) < 1e-6)
            return i;
    return 0;
}

// Programs the camera's timing and reports it as a Control operation, counted as success only when
// ProgramTiming returns 0.
void noteTiming(window::MainWindowParts &form, TSonOfLumoCam &cam) {
    cameraui::NoteDeviceOutcome(form, cam, camera::DeviceOperation::Control,
                                cam.ProgramTiming() == 0);
}

}  // namespace

// Parented to the form, so the controller lives as long as the form's widgets it connects to.
RecordSettingsController::RecordSettingsController(window::MainWindowParts &form,
                                                   AcquisitionController &acquisition)
    : QObject(&form), form_(form), acquisition_(acquisition) {
    connectControls();
}

void RecordSettingsController::connectControls() {
    window::MainWindowParts &f = form_;
    connect(f.FrameRateCombo, &QComboBox::activated, this,
            [this] { FrameRateComboChange(form_.FrameRateCombo); });
    connect(f.ShutterCombo, &QComboBox::activated, this,
            [this] { FrameRateComboChange(form_.ShutterCombo); });
    connect(f.CustShutBut, &QToolButton::clicked, this, [this] { CustShutButClick(); });
    connect(f.TRiggerCombo, &QComboBox::activated, this, [this] { TRiggerComboChange(); });
    connect(f.BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(f.LowLightSpeed, &QToolButton::clicked, this, [this] { LowLightSpeedClick(); });
    // Both picking buttons share one handler, which receives the clicked button so the other can
    // mirror its state.
    for (QToolButton *b : {f.WBSpeed1, f.WBspeed2})
        connect(b, &QToolButton::clicked, this, [this, b] { WBSpeed1Click(b); });
    connect(f.WBCombo, &QComboBox::activated, this, [this] { WBComboChange(); });
    connect(f.GainCombo, &QComboBox::activated, this, [this] { GainComboChange(); });
    connect(f.PreGammaCombo, &QComboBox::activated, this, [this] { PreGammaComboChange(); });

    using Handler = void (RecordSettingsController::*)();
    // These three tables are index-matched with GainItems, GammaItems and WBItems: menu item i
    // calls the handler that passes i on.
    const Handler gain[] = {
        &RecordSettingsController::N0db1Click, &RecordSettingsController::N6db1Click,
        &RecordSettingsController::N12db1Click, &RecordSettingsController::N18db1Click};
    const Handler gamma[] = {
        &RecordSettingsController::N11Click, &RecordSettingsController::N141Click,
        &RecordSettingsController::N181Click, &RecordSettingsController::N221Click};
    const Handler balance[] = {
        &RecordSettingsController::Off1Click, &RecordSettingsController::Tungsten1Click,
        &RecordSettingsController::Daylight1Click, &RecordSettingsController::UserDefined1Click};
    for (int i = 0; i < 4; ++i) {
        connect(f.GainItems[i], &QAction::triggered, this, gain[i]);
        connect(f.GammaItems[i], &QAction::triggered, this, gamma[i]);
        connect(f.WBItems[i], &QAction::triggered, this, balance[i]);
    }

    connect(f.preCB, &QComboBox::activated, this, [this] { preCBChange(); });
    connect(f.SelectAOISpeed, &QToolButton::clicked, this, [this] { SelectAOISpeedClick(); });
    connect(f.SetAOIButton, &QPushButton::clicked, this, [this] { SetAOIButtonClick(); });
    connect(f.ResetAOIBut, &QPushButton::clicked, this, [this] { ResetAOIButClick(); });
    // Each cut-resolution radio button passes its own index, 0 to 2.
    for (int i = 0; i < 3; ++i)
        connect(f.CutResButtons[i], &QRadioButton::clicked, this,
                [this, i] { cutresradioClick(i); });
}

bool RecordSettingsController::liveViewRunning() const {
    return acquisition_.Live().Running();
}

void RecordSettingsController::recomputeGridCentre() {
    tools::RecomputeGridCentre(form_);
}

// ---- Frame rate and shutter ----------------------------------------------

bool RecordSettingsController::FrameRateComboChange(QObject *sender) {
    // Held in an optional so it can be dropped before the grid centre is recomputed and the view
    // resumed; early returns release it automatically.
    std::optional<platform::BusyCursor> busy(std::in_place);
    // 1. The heads are reprogrammed with the live view stopped.
    const bool resumeView = form_.CaptureMode != CaptureModes::Idle;
    if (resumeView) {
        form_.StopBut->click();
        platform::ProcessEvents();
    }
    acquisition_.StopCaptureThread();

    // 2. and 3.
    TSonOfLumoCam *selected = selectedCamera();
    // No selected camera: nothing is changed, yet the result is still true.
    if (!selected)
        return true;
    // Declined: the frame rate list and shutter display return to the selected camera's values and
    // the caller learns that nothing changed.
    if (!MayOverwriteRecording(form_, *selected, GuardedChange::FrameRate)) {
        selectEntry(form_.FrameRateCombo, QString::number(selected->FrameRate));
        cameraui::ShowShutter(form_, *selected);
        return false;
    }

    // 4. and 5.
    const int f = form_.FrameRateCombo->currentText().toInt();
    if (f <= 0)
        return true;  // the lists are not filled yet
    // s is computed once and may be adjusted inside the loop, so later rows receive the already
    // adjusted value.
    int s = shutterOfChange(sender, *selected);

    // 6.
    state::TLumoregistry &reg = state::Lumoreg();
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        // The first row without a connected camera ends the handler; later rows keep their
        // settings and steps 7 and 8 are skipped.
        if (!cam)
            return true;
        window::SetRowStatus(row, QStringLiteral("BUSY"));
        cam->FrameRate = f;
        if (s < f) {
            selectEntry(form_.ShutterCombo, ShutterEntry(f));
            s = ShutterWithinFrame(s, f);
        }
        cam->Shutter = s;
        // Only a frame rate change resets the window to its maximum; the old size is kept so
        // ForgetRecordingsIfResized can compare it.
        if (sender == form_.FrameRateCombo) {
            const int width = cam->ImageWidth, height = cam->ImageHeight;
            cam->ApplyMaxWindow();
            ForgetRecordingsIfResized(*cam, width, height);
        }
        noteTiming(form_, *cam);
        form_.Image1->setPicture(cam->BitmapShared());
        cameraui::ShowRecordTime(form_, *cam);
        platform::Pause(kSettleMs);
        platform::ProcessEvents();
        cameraui::ShowImageSize(form_, *cam);
        // The preset list is refilled for each row, so with several cameras the last row's presets
        // remain.
        form_.preCB->clear();
        form_.preCB->addItems(cam->PresetSizes());
        if (!form_.MemoryKept)
            cameraui::ApplySegmentation(form_);
        // The custom trigger keeps its share of the segment the change leaves.
        reg.TOFF = CustomTriggerFrames(cam->SegmentLength(), reg.TOFF, state::CustomTriggerPercent);
        // Settings are written after each row, so rows already done are stored even if the loop
        // ends early.
        state::WriteSettings();
        window::SetRowStatus(row, cameraui::HealthStatus(*cam));
    }

    // 7. and 8.
    if (!form_.MemoryKept)
        pressSnap();
    cameraui::WithdrawDeletedRecording(form_);
    busy.reset();
    recomputeGridCentre();
    if (resumeView)
        acquisition_.VAButClick();
    return true;
}

// The last shutter entry is the custom one. With an empty list the camera's shutter stays in
// force.
int RecordSettingsController::shutterOfChange(QObject *sender, TSonOfLumoCam &selected) {
    QComboBox *list = form_.ShutterCombo;
    const int last = list->count() - 1;
    if (last < 0)
        return selected.Shutter;
    // Only choosing the custom entry in the shutter list itself opens the dialog; a frame rate
    // change keeps a custom shutter already in force.
    if (sender == list && list->currentIndex() == last)
        return runCustomShutterDialog(selected);
    return shutterOfSelectedEntry(selected);
}

// A selected custom entry is relabelled with the camera's shutter, truncated to microseconds when
// positive, and that shutter is kept. Any other entry resets the custom label to plain text and is
// parsed, and unparseable text keeps the camera's shutter.
int RecordSettingsController::shutterOfSelectedEntry(TSonOfLumoCam &selected) {
    QComboBox *list = form_.ShutterCombo;
    const int last = list->count() - 1;
    if (IsCustomShutterEntry(list->currentText())) {
        if (selected.Shutter > 0)
            list->setItemText(last, CustomShutterEntry(TruncatedMicroseconds(selected.Shutter)));
        list->setCurrentIndex(last);
        return selected.Shutter;
    }
    list->setItemText(last, QString::fromLatin1(kCustomShutterEntry));
    return ShutterOfEntry(list->currentText()).value_or(selected.Shutter);
}

int RecordSettingsController::runCustomShutterDialog(TSonOfLumoCam &selected) {
    QComboBox *list = form_.ShutterCombo;
    const int last = list->count() - 1;
    // The dialog opens at the current shutter, rounded to microseconds.
    TCustShutter dialog(RoundedMicroseconds(selected.Shutter), &form_);
    if (platform::RunDialog(dialog) == QDialog::Accepted) {
        list->setItemText(last, CustomShutterEntry(dialog.Microseconds()));
        list->setCurrentIndex(last);
        // A microsecond value that maps to no shutter leaves the camera's shutter in force.
        return ShutterForMicroseconds(dialog.Microseconds()).value_or(selected.Shutter);
    }
    // Cancel: the shutter in force, as its own entry or as the custom one.
    selectEntry(list, ShutterEntry(selected.Shutter));
    // When the shutter in force has no entry of its own, the custom entry stays selected and is
    // relabelled with that shutter here.
    return shutterOfSelectedEntry(selected);
}

void RecordSettingsController::CustShutButClick() {
    // Selecting the last entry and passing the shutter list as sender makes FrameRateComboChange
    // open the custom shutter dialog.
    form_.ShutterCombo->setCurrentIndex(form_.ShutterCombo->count() - 1);
    FrameRateComboChange(form_.ShutterCombo);
}

// ---- Trigger position ----------------------------------------------------

bool RecordSettingsController::storeTriggerIndex(int index) {
    // Stops at the first row without a connected camera and returns false; rows before it keep the
    // new index.
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return false;
        cam->TriggerIndex = index;
    }
    return true;
}

void RecordSettingsController::TRiggerComboChange() {
    const int index = form_.TRiggerCombo->currentIndex();
    // The custom trigger dialog opens only when every row took the index and that index is the
    // custom entry.
    if (!storeTriggerIndex(index) || index != kCustomTriggerIndex)
        return;
    TSonOfLumoCam *selected = selectedConnectedCamera();
    if (!selected)
        return;
    // Guarded so a zero frame rate gives 0 rather than a division by zero; 500 fps gives 0.002 s.
    const double secondsPerFrame = selected->FrameRate > 0 ? 1.0 / selected->FrameRate : 0.0;
    TCustomTrig dialog(selected->SegmentLength(), secondsPerFrame, state::CustomTriggerPercent,
                       &form_);
    state::TLumoregistry &reg = state::Lumoreg();
    // Accepted: the dialog's post-trigger frames and before-trigger percent replace the stored
    // ones, and TMode is left untouched.
    if (platform::RunDialog(dialog) == QDialog::Accepted) {
        reg.TOFF = dialog.AfterFrames();
        state::CustomTriggerPercent = dialog.BeforePercent();
        return;
    }
    // Cancelled: the list falls back to TMode when it is a valid entry, otherwise to entry 0, and
    // the cameras take that index again.
    const int mode = reg.TMode >= 0 && reg.TMode < form_.TRiggerCombo->count() ? reg.TMode : 0;
    form_.TRiggerCombo->setCurrentIndex(mode);
    storeTriggerIndex(mode);
}

void RecordSettingsController::BitBtn1Click() {
    form_.TRiggerCombo->setCurrentIndex(kCustomTriggerIndex);
    TRiggerComboChange();
}

// ---- Low light -----------------------------------------------------------

void RecordSettingsController::LowLightSpeedClick() {
    // Each connected camera takes the button's checked state, then waits 50 ms before its timing
    // is programmed; the loop stops at the first unconnected row.
    platform::BusyCursor busy;
    const bool on = form_.LowLightSpeed->isChecked();
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        cam->LowLight = on;
        platform::Pause(kLowLightSettleMs);
        noteTiming(form_, *cam);
    }
}

// ---- White balance -------------------------------------------------------

void RecordSettingsController::showWhiteBalance(int index) {
    // Keeps the record and post-record balance lists and the menu check on the same entry.
    form_.WBCombo->setCurrentIndex(index);
    form_.PostRecWB->setCurrentIndex(index);
    window::CheckWhiteBalanceItem(form_, index);
}

void RecordSettingsController::releasePicking() {
    tools::EndWhiteBalancePick(form_);
}

// The click on the image that takes the reference is the tools' pick.
void RecordSettingsController::WBSpeed1Click(QToolButton *sender) {
    // Both picking buttons mirror the clicked one, so picking looks the same from either panel.
    const bool down = sender->isChecked();
    form_.WBSpeed1->setChecked(down);
    form_.WBspeed2->setChecked(down);
    tools::SetWhiteBalancePick(form_, down);
    // Unchecking only ends picking; the balance chosen meanwhile is kept.
    if (!down)
        return;
    TSonOfLumoCam *cam = selectedConnectedCamera();
    if (!cam)
        return;
    // The reference is picked from the picture without any balance.
    cam->WhiteBalance = 0;
    showWhiteBalance(0);
    cam->ApplyBalance();
    // A recorded segment shows its frame again; otherwise, with no live view, a fresh frame is
    // snapped so the unbalanced picture appears.
    if (playback::SelectedSegmentRecorded(form_, *cam))
        playback::ShowFrame(form_, camera::CurrentCamera());
    else if (!liveViewRunning())
        snapCurrentBuffer(*cam);
}

void RecordSettingsController::WBComboChange() {
    TSonOfLumoCam *cam = selectedConnectedCamera();
    if (!cam)
        return;
    const int index = form_.WBCombo->currentIndex();
    cam->WhiteBalance = index;
    noteTiming(form_, *cam);
    form_.PostRecWB->setCurrentIndex(index);
    playback::PostRecWBChange(form_);

    // The grabber takes the balance for certain only after more than one
    // hand-over; a shown recording keeps its frame in the bitmap.
    const bool thread = liveViewRunning();
    const bool recorded = playback::SelectedSegmentRecorded(form_, *cam);
    if (!recorded) {
        // Only a positive buffer number is rendered before the balance passes.
        const int buffer = pxd_capturedBuffer(cam->UnitMask());
        if (buffer > 0)
            cam->RenderBuffer(buffer);
    }
    // The balance is applied once with the view running, twice over a recording, and otherwise
    // four times around a pause and a frame redraw.
    if (thread) {
        cam->ApplyBalance();
    } else if (recorded) {
        cam->ApplyBalance();
        cam->ApplyBalance();
    } else {
        cam->ApplyBalance();
        platform::Pause(kBalanceSettleMs);
        cam->ApplyBalance();
        playback::ShowFrame(form_, camera::CurrentCamera());
        platform::ProcessEvents();
        cam->ApplyBalance();
        cam->ApplyBalance();
    }
    window::CheckWhiteBalanceItem(form_, index);
}

// Both lists are set before WBComboChange, which reads WBCombo's index.
void RecordSettingsController::whiteBalanceItemClick(int index) {
    form_.WBCombo->setCurrentIndex(index);
    form_.PostRecWB->setCurrentIndex(index);
    WBComboChange();
    window::CheckWhiteBalanceItem(form_, index);
}

// ---- Gain and gamma ------------------------------------------------------

bool RecordSettingsController::GainComboChange() {
    // The recording guard applies to any selected camera, even an unconnected one; declining
    // restores the list and the menu check to the camera's GainIndex.
    TSonOfLumoCam *cam = selectedCamera();
    if (cam && !MayOverwriteRecording(form_, *cam, GuardedChange::Gain)) {
        form_.GainCombo->setCurrentIndex(cam->GainIndex);
        window::CheckGainItem(form_, cam->GainIndex);
        return false;
    }
    if (!cam || !cam->Connected)
        return true;
    const int index = form_.GainCombo->currentIndex();
    cam->GainIndex = index;
    cam->SetGain(index);
    platform::ProcessEvents();
    window::CheckGainItem(form_, index);
    // Without a live view the balance is reapplied and a frame snapped so the still picture shows
    // the new gain.
    if (!liveViewRunning()) {
        cam->ApplyBalance();
        pressSnap();
    }
    return true;
}

bool RecordSettingsController::PreGammaComboChange() {
    TSonOfLumoCam *cam = selectedCamera();
    if (cam && !MayOverwriteRecording(form_, *cam, GuardedChange::Gamma)) {
        // Declining restores the entry that matches the camera's current gamma.
        const int previous = gammaEntry(cam->Gamma);
        form_.PreGammaCombo->setCurrentIndex(previous);
        window::CheckGammaItem(form_, previous);
        return false;
    }
    if (!cam || !cam->Connected)
        return true;
    const int index = form_.PreGammaCombo->currentIndex();
    cam->Gamma = camera::GammaForIndex(index);
    window::CheckGammaItem(form_, index);
    // The post-record gamma list follows the pre-record one.
    form_.PostGammaCombo->setCurrentIndex(index);
    cam->ApplyBalance();
    if (!liveViewRunning())
        pressSnap();
    return true;
}

void RecordSettingsController::gainItemClick(int index) {
    form_.GainCombo->setCurrentIndex(index);
    GainComboChange();
    // The menu check follows the list's final index, which is the restored one when the change was
    // declined.
    window::CheckGainItem(form_, form_.GainCombo->currentIndex());
}

void RecordSettingsController::gammaItemClick(int index) {
    form_.PreGammaCombo->setCurrentIndex(index);
    if (PreGammaComboChange())
        form_.PostGammaCombo->setCurrentIndex(index);
    window::CheckGammaItem(form_, form_.PreGammaCombo->currentIndex());
}

// ---- Area of interest ----------------------------------------------------

void RecordSettingsController::preCBChange() {
    TSonOfLumoCam *selected = selectedCamera();
    // 1.
    if (selected && !MayOverwriteRecording(form_, *selected, GuardedChange::AreaOfInterest)) {
        // Declined: the list returns to the entry written as "width x height" for the selected
        // camera.
        form_.preCB->setCurrentIndex(form_.preCB->findText(QString::number(selected->ImageWidth) +
                                                           QStringLiteral(" x ") +
                                                           QString::number(selected->ImageHeight)));
        return;
    }
    // The view is stopped with a 250 ms pause before any window is changed and resumed only after
    // all rows.
    const bool resumeView = form_.CaptureMode != CaptureModes::Idle;
    if (resumeView) {
        form_.StopBut->click();
        platform::Pause(kStopSettleMs);
    }

    // 2.
    QSize size;
    // The Custom entry asks for a resolution, starting from the current image size, and rejects
    // one that does not fit within AoiWidth by AoiHeight.
    if (form_.preCB->currentText() == QStringLiteral("Custom")) {
        if (!selected)
            return;
        TCustom dialog(selected->ImageWidth, selected->ImageHeight, &form_);
        if (platform::RunDialog(dialog) != QDialog::Accepted)
            return;
        size = dialog.Resolution();
        if (!FitsLargestWindow(size, selected->AoiWidth, selected->AoiHeight)) {
            platform::ShowError(
                QStringLiteral("The Width or Height you've enetered is above the maximum allowed "
                               "for the selected Frame Rate"),
                &form_);
            return;
        }
    } else {
        // Entry text that PresetSize cannot read changes nothing.
        const std::optional<QSize> preset = PresetSize(form_.preCB->currentText());
        if (!preset)
            return;
        size = *preset;
    }

    // 3.
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        applyWindowTo(*cam, size);
    }

    // 4.
    cameraui::ApplySegmentation(form_);
    state::WriteSettings();
    recomputeGridCentre();
    if (resumeView)
        acquisition_.VAButClick();
    pressSnap();
}

void RecordSettingsController::applyWindowTo(TSonOfLumoCam &cam, QSize size) {
    platform::BusyCursor busy;
    // The size before centring lets ForgetRecordingsIfResized drop recordings only when the size
    // actually changed.
    const int width = cam.ImageWidth, height = cam.ImageHeight;
    cam.CentreWindow(size.width(), size.height());
    ForgetRecordingsIfResized(cam, width, height);
    cameraui::ShowImageSize(form_, cam);
    form_.Image1->setPicture(cam.BitmapShared());
    cameraui::ShowRecordTime(form_, cam);
    noteTiming(form_, cam);
    cam.ApplyBalance();
    // Pauses of 500 ms let the heads settle before the snap into the current buffer and again
    // before the Snap button's work.
    platform::Pause(kSettleMs);
    snapCurrentBuffer(cam);
    platform::Pause(kSettleMs);
    pressSnap();
    // Ends on the selected camera's picture, which may belong to another camera than cam.
    showSelectedPicture();
    platform::ProcessEvents();
}

// The rectangle is dragged with the tools' area selection, which shows its
// corners and the preview and enables Set.
void RecordSettingsController::SelectAOISpeedClick() {
    if (!form_.SelectAOISpeed->isChecked()) {
        endSelection();
        return;
    }
    // Any white-balance picking is ended before area selection starts.
    releasePicking();
    TSonOfLumoCam *selected = selectedCamera();
    if (selected && !MayOverwriteRecording(form_, *selected, GuardedChange::AreaOfInterest)) {
        form_.SelectAOISpeed->setChecked(false);
        endSelection();
        return;
    }
    tools::SetAoiSelection(form_, true);
}

void RecordSettingsController::endSelection() {
    // Set is enabled once a finished rectangle is previewed on the picture.
    const bool previewShown = form_.SetAOIButton->isEnabled();
    tools::SetAoiSelection(form_, false);
    form_.SetAOIButton->setEnabled(false);
    if (previewShown)
        showSelectedPicture();
}

void RecordSettingsController::SetAOIButtonClick() {
    // Ignores the click until a rectangle has been previewed.
    if (!form_.SetAOIButton->isEnabled())
        return;
    const tools::PixelRect area = tools::SelectedAoi(form_);
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        // The selected area is turned into a window per camera using that camera's own AoiLeft and
        // AoiTop.
        const camera::TWindowRect w = WindowForArea(area, cam->AoiLeft, cam->AoiTop);
        const int width = cam->ImageWidth, height = cam->ImageHeight;
        cam->SetWindow(w.Left, w.Top, w.Right, w.Bottom);
        ForgetRecordingsIfResized(*cam, width, height);
        form_.SelectAOISpeed->setChecked(false);
        tools::SetAoiSelection(form_, false);
        cameraui::ShowRecordTime(form_, *cam);
        form_.Image1->setPicture(cam->BitmapShared());
        cameraui::ShowImageSize(form_, *cam);
        // Sending the shutter list, not the frame rate list, reprograms the heads without
        // resetting the new window to its maximum.
        FrameRateComboChange(form_.ShutterCombo);
        platform::Pause(kSettleMs);
        snapCurrentBuffer(*cam);
        platform::Pause(kSettleMs);
        pressSnap();
        form_.SetAOIButton->setEnabled(false);
    }
    cameraui::ApplySegmentation(form_);
    state::WriteSettings();
    recomputeGridCentre();
}

void RecordSettingsController::ResetAOIButClick() {
    form_.SelectAOISpeed->setChecked(false);
    form_.SelectAOISpeed->setEnabled(true);
    endSelection();
    // With the frame rate list as sender every camera is returned to its maximum window.
    FrameRateComboChange(form_.FrameRateCombo);
}

void RecordSettingsController::cutresradioClick(int index) {
    // The previous cuts are kept so a declined change can put them back.
    std::vector<std::pair<TSonOfLumoCam *, int>> before;
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        before.emplace_back(cam, cam->CutRes);
        cam->CutRes = index;
    }
    // The frame rate list as sender applies the maximum window under the new cut; only a declined
    // recording guard returns false.
    if (FrameRateComboChange(form_.FrameRateCombo))
        return;
    // Declined: the window stays as it is, and so does its cut.
    for (const auto &[cam, cut] : before)
        cam->CutRes = cut;
    // The radio buttons follow the selected camera's restored cut when it is one of the three.
    if (TSonOfLumoCam *selected = selectedCamera();
        selected && selected->CutRes >= 0 && selected->CutRes < 3)
        form_.CutResButtons[selected->CutRes]->setChecked(true);
}

// ---- Pictures ------------------------------------------------------------

void RecordSettingsController::showSelectedPicture() {
    if (TSonOfLumoCam *cam = selectedCamera())
        form_.Image1->setPicture(cam->BitmapShared());
}

// A snap into the buffer last shown, unless that would overwrite a recording
// the operator was not asked about; then the recording is shown.
void RecordSettingsController::snapCurrentBuffer(TSonOfLumoCam &cam) {
    // Snaps into the camera's current buffer when positive, otherwise into the first buffer of the
    // selected segment.
    const int buffer = cam.CurrentBuffer > 0 ? cam.CurrentBuffer
                                             : playback::SelectedSegmentFirstBuffer(form_, cam);
    if (!ReleaseRecordingAt(form_, cam, buffer)) {
        // The recording at that buffer was kept, so its frame at Position minus one is shown
        // instead.
        playback::ShowFrame(form_, cam.Position - 1);
        return;
    }
    const bool snapped = cam.SnapFrame(buffer);
    form_.Image1->setPicture(cam.BitmapShared());
    // The snap result is reported as a Video operation before any deleted recording is withdrawn.
    cameraui::NoteDeviceOutcome(form_, cam, camera::DeviceOperation::Video, snapped);
    cameraui::WithdrawDeletedRecording(form_);
}

// The Snap button's work, with the same protection of an unsaved recording.
void RecordSettingsController::pressSnap() {
    TSonOfLumoCam *cam = selectedConnectedCamera();
    // The guard runs only for a connected selected camera; otherwise the Snap button's work runs
    // directly.
    if (cam &&
        !ReleaseRecordingAt(form_, *cam, playback::SelectedSegmentFirstBuffer(form_, *cam))) {
        playback::ShowFrame(form_, camera::CurrentCamera());
        return;
    }
    SnapButClick(form_);
    cameraui::WithdrawDeletedRecording(form_);
}

}  // namespace acquisition
