/*
 * Offers the selected memory segment's recording in the main window and withdraws it again.
 * TakeRecording copies the segment's frame range and marks into the camera, fills the mark fields,
 * loads the slider and sets the row status. ShowRecording then loads the slider for the current
 * slot and draws the first shown frame, and EnterPlaybackState swaps the live controls for the
 * playback ones. WithdrawDeletedRecording undoes all of this once the current camera's selected
 * segment no longer says recorded. The state these calls share is the camera objects' frame fields
 * and the widgets of the form.
 */
#include "RecordingOffer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "DeviceFaults.h"
#include "camera/TarvoClass.h"
#include "playback/FrameDisplay.h"
#include "playback/LayoutModes.h"
#include "playback/PlaybackArithmetic.h"
#include "playback/SelectedSegment.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace cameraui {

namespace {

// Switches the six playback tool buttons together; a button the form leaves null is skipped, so a
// form lacking some of them still works.
void setPlaybackButtons(window::MainWindowParts &form, bool enabled) {
    for (QToolButton *b : {form.RewindBtn, form.StepBBut, form.PlayBackBut, form.PlayBut,
                           form.StepFBut, form.EndBut})
        if (b)
            b->setEnabled(enabled);
}

}  // namespace

// The choice rests only on NotTriggered; IsRecordingStatus matches these two exact texts, so
// changing one of them means changing it there too.
QString RecordingStatus(const camera::SegmentRecord &seg) {
    return seg.NotTriggered ? QStringLiteral("NOT TRIGGERED") : QStringLiteral("RECORDED");
}

// A triggered recording has an empty tip; for an untriggered ring %1 is the segment's LastFrame,
// so LastFrame 500 reads "Frames 1 to 500 in capture order".
QString RecordingStatusTip(const camera::SegmentRecord &seg) {
    if (!seg.NotTriggered)
        return {};
    return QStringLiteral(
               "Not triggered: the ring of an arming that ended without a trigger, found in the "
               "grabber memory. Frames 1 to %1 in capture order; none is a trigger frame.")
        .arg(seg.LastFrame);
}

// Lets WithdrawDeletedRecording tell a row that shows a recording from a row showing any other
// status.
bool IsRecordingStatus(const QString &status) {
    return status == QStringLiteral("RECORDED") || status == QStringLiteral("NOT TRIGGERED");
}

void TakeRecording(window::MainWindowParts &form, QTreeWidgetItem *row,
                   camera::TSonOfLumoCam &cam) {
    const camera::SegmentRecord *seg = playback::SelectedSegment(form, cam);
    // Without a segment, or with Recorded 0, the camera, the fields and the row are all left
    // untouched.
    if (!seg || seg->Recorded == 0)
        return;
    cam.FirstFrame = seg->FirstFrame;
    cam.LastFrame = seg->LastFrame;
    cam.MarkIn = seg->MarkIn;
    cam.MarkOut = seg->MarkOut;
    // Set only after the range and marks are copied, so FirstShownFrame is handed a camera that
    // already holds the segment's values.
    cam.CurrentFrame = playback::FirstShownFrame(cam, seg);
    form.MarkinEdit->setText(QString::number(seg->MarkIn));
    form.Markoutedit->setText(QString::number(seg->MarkOut));
    // The slider callback takes a slot index, while Position counts from 1; position 1 loads slot
    // 0.
    if (form.LoadSliderFromSegment)
        form.LoadSliderFromSegment(cam.Position - 1);
    if (row)
        window::SetRowStatus(row, RecordingStatus(*seg), RecordingStatusTip(*seg));
    if (form.DownloadConvertBut)
        form.DownloadConvertBut->setEnabled(true);
}

void ShowRecording(window::MainWindowParts &form) {
    const int slot = camera::CurrentCamera();
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam)
        return;
    // Loading the slider shows nothing by itself; the current frame is then
    // shown once.
    if (form.LoadSliderFromSegment)
        form.LoadSliderFromSegment(slot);
    // The frame is picked after the slider is loaded and is drawn exactly once by ShowFrame.
    cam->CurrentFrame = playback::FirstShownFrame(*cam, playback::SelectedSegment(form, *cam));
    playback::ShowFrame(form, slot);
}

void EnterPlaybackState(window::MainWindowParts &form) {
    form.TrigLabel->setEnabled(false);
    form.SnapBut->setEnabled(false);
    form.GainCombo->setEnabled(false);
    form.PreGammaCombo->setEnabled(false);
    playback::SetToolPanels(form, true, false);
    setPlaybackButtons(form, true);
}

void WithdrawDeletedRecording(window::MainWindowParts &form) {
    const int slot = camera::CurrentCamera();
    camera::TSonOfLumoCam *current = camera::CameraInSlot(slot);
    // While the current camera still holds a recording, nothing is withdrawn, not even from other
    // cameras whose segments lost theirs.
    if (!current || playback::SelectedSegmentRecorded(form, *current))
        return;
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam || playback::SelectedSegmentRecorded(form, *cam))
            continue;
        // The range and marks go to 0 and the frame goes back to StartFrame, so no copy of the
        // deleted recording is left on the camera.
        cam->FirstFrame = cam->LastFrame = cam->MarkIn = cam->MarkOut = 0;
        cam->CurrentFrame = cam->StartFrame;
        // Only rows that read "RECORDED" or "NOT TRIGGERED" are switched to health status; a row
        // showing anything else keeps it.
        if (IsRecordingStatus(window::RowStatus(row)))
            window::SetRowStatus(row, HealthStatus(*cam));
    }
    // Reloaded only after every camera has been cleared, so the slider picks up the emptied range
    // of the current slot.
    if (form.LoadSliderFromSegment)
        form.LoadSliderFromSegment(slot);
    form.MarkinEdit->setText(playback::kNoMarkText);
    form.Markoutedit->setText(playback::kNoMarkText);
    if (form.FileSizeEdit)
        form.FileSizeEdit->clear();
    if (form.DownloadConvertBut)
        form.DownloadConvertBut->setEnabled(false);
    setPlaybackButtons(form, false);
}

}  // namespace cameraui
