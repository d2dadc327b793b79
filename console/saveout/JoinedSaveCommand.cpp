/*
 * Runs a joined save from the Save As options. It finds both named cameras among the camera rows
 * and checks that they are distinct, connected, recorded in the chosen memory segment and marked
 * with matching ranges. It then fills the save chooser and opens the progress window. Finally it
 * hands a CombinedSaveRequest to SaveCombinedAvi. Each failed check returns before the chooser or
 * any camera is changed. Cancel Save reaches the first camera only, through the slot stored in
 * SaveCamera.
 */
#include "JoinedSaveCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "Com.h"
#include "CombinedSave.h"
#include "Progress.h"
#include "RecordedSegment.h"
#include "Save.h"
#include "SaveChooser.h"
#include "camera/TarvoClass.h"
#include "cameraui/RecordingOffer.h"
#include "platform/MessageBox.h"
#include "playback/SelectedSegment.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// A camera row found by name. It is all null when no usable camera matches.
struct Chosen {
    QTreeWidgetItem *row = nullptr;
    camera::TSonOfLumoCam *cam = nullptr;
    camera::SegmentRecord *segment = nullptr;
};

// The connected camera row of the name, with its selected segment.
Chosen findCamera(window::MainWindowParts &form, const QString &name) {
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        // The first row with the name decides. If its camera is missing or disconnected, the
        // search ends with nothing, even when a later row has the same name.
        if (row->text(window::NameColumn) != name)
            continue;
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected)
            return {};
        // The segment can still be null; SaveJoinedCameras refuses that.
        return {row, cam, playback::SelectedSegment(form, *cam)};
    }
    return {};
}

// The range limits and presets come from the camera of the last camera row,
// or from the first chosen camera when that one is not connected.
camera::TSonOfLumoCam &rangeSource(window::MainWindowParts &form, camera::TSonOfLumoCam &first) {
    // The last camera row is taken whichever cameras were chosen, so the preset range can come
    // from neither of them.
    const auto rows = window::CameraRows(form.InputGrid);
    if (!rows.empty()) {
        camera::TSonOfLumoCam *last = camera::CameraInSlot(window::RowSlot(rows.back()));
        if (last && last->Connected)
            return *last;
    }
    return first;
}

}  // namespace

void SaveJoinedCameras(window::MainWindowParts &form, TSvForm &sv, const SaveOptions &options) {
    const Chosen a = findCamera(form, options.first);
    const Chosen b = findCamera(form, options.second);
    // The same camera named twice is refused, like a missing one, and both need a selected
    // segment.
    if (!a.cam || !b.cam || a.cam == b.cam || !a.segment || !b.segment) {
        platform::ShowError(QStringLiteral("The two cameras to join must both be connected."),
                            &form);
        return;
    }
    const int segment = form.MemSegCB->currentIndex();
    // A true result from either camera's check stops the save.
    if (RefuseUnrecordedSegment(&form, *a.cam, segment) ||
        RefuseUnrecordedSegment(&form, *b.cam, segment))
        return;
    if (!JoinedRangesMatch(*a.segment, *b.segment)) {
        platform::ShowError(QStringLiteral("Range Selection must be the same for both cameras - "
                                           "{HINT use SHIFT when setting range}"),
                            &form);
        return;
    }

    sv.setWindowTitle(QStringLiteral("Save ") + options.first + QStringLiteral(" and ") +
                      options.second);
    sv.SetFilters(QStringLiteral("Windows Video File (AVI) |*.AVI"));
    sv.FileName->clear();
    camera::TSonOfLumoCam &source = rangeSource(form, *a.cam);
    const camera::SegmentRecord *seg = playback::SelectedSegment(form, source);
    // The marks come from the selected segment when there is one, else from the camera's own
    // marks.
    sv.SetRange(source.FirstFrame, source.LastFrame, seg ? seg->MarkIn : source.MarkIn,
                seg ? seg->MarkOut : source.MarkOut);
    sv.EBCheckBox1->setChecked(false);
    sv.FormShow();
    const QString path = RunSaveChooser(sv, &form);
    if (path.isEmpty())
        return;

    state::Lumoreg().SavePath = QFileInfo(path).absolutePath().toStdString();
    // Both cancel flags are cleared before the window opens, so a flag left set by an earlier save
    // cannot stop this one.
    a.cam->SaveCancel = false;
    b.cam->SaveCancel = false;
    TProgForm progress(QStringLiteral("Save Progress"), &form);
    progress.Open(true);
    for (camera::TSonOfLumoCam *cam : {a.cam, b.cam}) {
        cam->EightBitMono = sv.EightBitMono();
        cam->Comment = options.comment;
    }
    // Only the first camera's slot is stored, so Cancel Save sets SaveCancel on that camera alone.
    // Position is 1-based and the slot 0-based.
    SaveCamera() = a.cam->Position - 1;
    window::SetRowStatus(a.row, QStringLiteral("SAVING"));
    window::SetRowStatus(b.row, QStringLiteral("SAVING"));

    CombinedSaveRequest request;
    request.first = a.cam;
    request.second = b.cam;
    request.path = path;
    request.from = sv.StartFrame();
    request.to = sv.EndFrame();
    request.segment = form.MemSegCB->currentIndex();
    request.single = options.output;
    // Any orientation value other than 1 joins the pictures side by side.
    request.orientation =
        options.orientation == 1 ? JoinOrientation::Vertical : JoinOrientation::Horizontal;
    request.progress = progress.ProgressBar1;
    const SaveOutcome outcome = SaveCombinedAvi(form, request);

    // Cancel Save is disabled before closing, so no click after the save has returned can set a
    // cancel flag.
    progress.CancelSaveBtn->setEnabled(false);
    progress.close();
    // Only a joined video that is whole on the disk counts, for the frames
    // it holds.
    if (outcome == SaveOutcome::Saved) {
        for (camera::SegmentRecord *seg : {a.segment, b.segment})
            camera::NoteFramesSaved(*seg, request.from, request.to);
    }
    // Both rows get their idle status back whatever the outcome.
    cameraui::ShowIdleStatus(form, a.row, *a.cam);
    cameraui::ShowIdleStatus(form, b.row, *b.cam);
}

}  // namespace saveout
