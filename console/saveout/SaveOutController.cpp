/*
 * Runs the main window's "Save As" command. It shows the options dialog, then for each ticked
 * camera a file chooser and one saver for the chosen kind, behind a progress window. A joined save
 * goes through CombinedSave instead. The free functions turn a chooser choice into a kind, a saver
 * name and a file list, which SaveChooser uses for its overwrite question. The chooser is made
 * once and reused for every camera, and sessionComment_ carries the comment from one command to
 * the next. The file also handles "Copy Frame" and re-enables "Save As" when the segment changes.
 */
#include "SaveOutController.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "JoinedSaveCommand.h"
#include "Progress.h"
#include "RangeSaves.h"
#include "RawBuffers.h"
#include "RecordedSegment.h"
#include "Save.h"
#include "SaveChooser.h"
#include "camera/TarvoClass.h"
#include "cameraui/RecordingOffer.h"
#include "platform/DialogRunner.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "state/Globals.h"
#include "tools/ToolEntryPoints.h"
#include "tracking/TrackEntryPoints.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// Keeps the main image's painters (grid, reticle) off while a save shows
// its frames there: those already carry what is to be burnt in.
class PaintersOff {
  public:
    // The swap moves the painters into the guard and leaves the form's list empty for as long as
    // the guard lives.
    explicit PaintersOff(window::MainWindowParts &form) : form_(form) {
        held_.swap(form_.Image1Painters);
    }
    ~PaintersOff() {
        // Painters added to the form during the save are appended after the held ones and then
        // swapped back, so neither set is lost.
        held_.insert(held_.end(), form_.Image1Painters.begin(), form_.Image1Painters.end());
        form_.Image1Painters.swap(held_);
    }
    // Not copyable, so only one guard ever restores a given held list.
    PaintersOff(const PaintersOff &) = delete;
    PaintersOff &operator=(const PaintersOff &) = delete;

  private:
    window::MainWindowParts &form_;
    std::vector<std::function<void(QPainter &)>> held_;
};

// An index outside the camera's segments gives nullptr, for example -1 when no segment is
// selected.
camera::SegmentRecord *segmentAt(camera::TSonOfLumoCam &cam, int index) {
    return index >= 0 && index < static_cast<int>(cam.Segments().size())
               ? &cam.Segments()[static_cast<std::size_t>(index)]
               : nullptr;
}

bool tickedCameraRow(const QTreeWidgetItem *row) {
    return window::IsCameraRow(row) && row->checkState(window::NameColumn) == Qt::Checked;
}

}  // namespace

QString SaveExtension(int filterIndex) {
    static const char *const extensions[] = {".AVI", ".BMP", ".TIF", ".JPG", ".BIN", ".tif"};
    // Entries are numbered from 1; 0 or anything above 6 gives an empty extension. Entry 6 gives
    // lower-case ".tif", so it is the tiffStack flag, not the extension, that marks a stack.
    return filterIndex >= 1 && filterIndex <= 6 ? QString::fromLatin1(extensions[filterIndex - 1])
                                                : QString();
}

SaveKind ChoiceKind(const SaveChoice &choice) {
    if (choice.tiffStack)
        return SaveKind::TiffStack;
    // The comparison is made in upper case. Any extension not matched below, including ".JPG" and
    // unknown ones, counts as Jpg.
    const QString extension = choice.path.right(4).toUpper();
    if (extension == QStringLiteral(".BIN"))
        return SaveKind::Raw;
    if (extension == QStringLiteral(".AVI"))
        return SaveKind::Avi;
    if (extension == QStringLiteral(".BMP"))
        return SaveKind::Bmp;
    if (extension == QStringLiteral(".TIF"))
        return SaveKind::Tif;
    return SaveKind::Jpg;
}

QString ChoiceSaverName(const SaveChoice &choice) {
    switch (ChoiceKind(choice)) {
        case SaveKind::Bmp:
        case SaveKind::Tif:
        case SaveKind::Jpg:
            // Image savers take a base name and number it themselves, so "shot.BMP" becomes
            // "shot".
            return choice.path.left(choice.path.size() - 4);
        case SaveKind::Avi:
        case SaveKind::Raw:
        case SaveKind::TiffStack:
            break;
    }
    return choice.path;
}

QStringList ChoiceFiles(const SaveChoice &choice) {
    return FilesOfSave(ChoiceKind(choice), ChoiceSaverName(choice), choice.first, choice.last);
}

SaveOutController::SaveOutController(window::MainWindowParts &form)
    : QObject(&form), form_(form), svForm_(new TSvForm(&form)) {
    // Installed by default, so the options dialog offers the joined save. Being public,
    // CombinedSave can be replaced or cleared, and an empty one hides that option.
    CombinedSave = [this](const SaveOptions &options) {
        SaveJoinedCameras(form_, *svForm_, options);
    };
}

void SaveOutController::DownloadConvertBut1Click() {
    const std::vector<QTreeWidgetItem *> rows = window::CameraRows(form_.InputGrid);
    if (form_.InputGrid->topLevelItemCount() == 0)
        return;
    // The dialog offers joining only while CombinedSave is set. Its second argument is the number
    // of top-level rows in the grid.
    TComForm options(static_cast<bool>(CombinedSave), form_.InputGrid->topLevelItemCount(), &form_);
    for (QTreeWidgetItem *row : rows) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        // Only connected cameras are offered in the options dialog.
        if (cam && cam->Connected)
            options.AddCamera(row->text(window::NameColumn), cam->BitmapShared().size());
    }
    options.CommentEdit->setText(sessionComment_);
    options.BurnTracksCB->setChecked(tracking::BurnTracksOn(form_));
    if (platform::RunDialog(options) != QDialog::Accepted)
        return;
    const SaveOptions chosen = options.Options();
    // The comment is kept before any save runs, so it is offered again even if the saves fail.
    sessionComment_ = chosen.comment;
    tracking::SetBurnTracks(form_, chosen.burnTracks);
    if (chosen.joined) {
        if (CombinedSave)
            CombinedSave(chosen);
    } else {
        for (QTreeWidgetItem *row : rows) {
            if (!tickedCameraRow(row))
                continue;
            camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
            // A ticked camera that is not connected ends the loop; the cameras before it in the
            // list have already been saved.
            if (!cam || !cam->Connected) {
                platform::ShowError(QStringLiteral("%1 is not connected, so it and the cameras "
                                                   "after it in the list were not saved.")
                                        .arg(row->text(window::NameColumn)),
                                    &form_);
                break;
            }
            // saveCamera returns false only when a raw save was cancelled, which ends the whole
            // command.
            if (!saveCamera(row, *cam, chosen))
                break;
        }
    }
    // The selected row's camera or video is shown again. (No settings-file
    // check is run for SpecialFeature: this console has none.)
    if (form_.SelectRowAgain)
        form_.SelectRowAgain();
    else
        playback::ShowFrame(form_, camera::CurrentCamera());
}

QString SaveOutController::chooseFile(camera::TSonOfLumoCam &cam) {
    TSvForm &sv = *svForm_;
    sv.setWindowTitle(QStringLiteral("Save ") + cam.CameraName);
    // The filters and file name are reset on every call, so the previous camera's name is not
    // offered again.
    sv.SetFilters(QString::fromLatin1(kSaveFilterList));
    sv.FileName->clear();
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, cam);
    // The range marks come from the selected segment when there is one, and otherwise from the
    // camera's own marks.
    sv.SetRange(cam.FirstFrame, cam.LastFrame, seg ? seg->MarkIn : cam.MarkIn,
                seg ? seg->MarkOut : cam.MarkOut);
    // The 8-bit mono box starts unticked for each camera.
    sv.EBCheckBox1->setChecked(false);
    sv.FormShow();
    return RunSaveChooser(sv, &form_);
}

bool SaveOutController::saveCamera(QTreeWidgetItem *row, camera::TSonOfLumoCam &cam,
                                   const SaveOptions &options) {
    // A segment whose recording a change deleted is not offered for saving.
    if (RefuseUnrecordedSegment(&form_, cam, form_.MemSegCB->currentIndex()))
        return true;
    const QString path = chooseFile(cam);
    if (path.isEmpty()) {
        // Cancelling one camera's chooser restores that camera's row status and display, and the
        // other cameras are still asked about.
        cameraui::ShowIdleStatus(form_, row, cam);
        playback::ShowFrame(form_, cam.Position - 1);
        return true;
    }
    // The choice is rebuilt from the chooser as it was accepted, so it matches the files
    // RunSaveChooser already cleared.
    const SaveChoice choice{path, svForm_->StartFrame(), svForm_->EndFrame(),
                            svForm_->EightBitMono(), svForm_->FilterIndex() == kTiffStackFilter};
    const SaveOutcome outcome = SaveCameraAs(row, cam, options, choice);
    // A cancelled raw save ends the whole command.
    return !(ChoiceKind(choice) == SaveKind::Raw && outcome == SaveOutcome::Cancelled);
}

SaveOutcome SaveOutController::SaveCameraAs(QTreeWidgetItem *row, camera::TSonOfLumoCam &cam,
                                            const SaveOptions &options, const SaveChoice &choice) {
    const int slot = cam.Position - 1;
    const QString &path = choice.path;
    // Set to this camera's slot before its saver runs.
    SaveCamera() = slot;
    // The cancel flag is cleared before each save, because it is checked once the saver returns.
    cam.SaveCancel = false;
    TProgForm progress(QStringLiteral("Save Progress ") + row->text(window::NameColumn) +
                           QStringLiteral(" Segment ") + form_.MemSegCB->currentText(),
                       &form_);
    progress.Open(true);
    cam.Comment = options.comment;
    cam.EightBitMono = choice.eightBitMono;
    window::SetRowStatus(row, QStringLiteral("SAVING"));

    SaveOutcome outcome = SaveOutcome::Failed;
    const SaveKind kind = ChoiceKind(choice);
    const int segment = form_.MemSegCB->currentIndex();
    {
        // The painters are off only within this block and are restored before the progress window
        // closes.
        PaintersOff painters(form_);
        // The repaint and event pass show the image without painters before the first saved frame.
        form_.Image1->viewport()->repaint();
        platform::ProcessEvents();

        SaveRequest request;
        request.camera = &cam;
        request.first = choice.first;
        request.last = choice.last;
        request.crossHairColour = form_.CrossHairColor;
        request.crossHairOn = form_.CrossHairOn;
        request.segment = segment;
        request.output = options.output;
        request.preview = form_.Image1;
        request.progress = progress.ProgressBar1;
        request.name = ChoiceSaverName(choice);
        switch (kind) {
            case SaveKind::TiffStack:
                outcome = SaveStackRange(form_, request);
                break;
            case SaveKind::Raw:
                // Marks what it saved itself: every recording in the memory.
                outcome = SaveRawBuffers(form_, cam, path, progress);
                break;
            case SaveKind::Avi:
                outcome = SaveAviRange(form_, request);
                break;
            case SaveKind::Bmp:
                outcome = SaveFrameRange(form_, request, ImageType::Bmp);
                break;
            case SaveKind::Tif:
                outcome = SaveFrameRange(form_, request, ImageType::Tif);
                break;
            case SaveKind::Jpg:
                outcome = SaveFrameRange(form_, request, ImageType::Jpg);
                break;
        }
        // Only frames whole on the disk count; a save that failed or was
        // cancelled adds none.
        camera::SegmentRecord *saved = segmentAt(cam, segment);
        if (kind != SaveKind::Raw && outcome == SaveOutcome::Saved && !cam.SaveCancel && saved)
            camera::NoteFramesSaved(*saved, choice.first, choice.last);
    }
    progress.CancelSaveBtn->setEnabled(false);
    progress.close();
    cameraui::ShowIdleStatus(form_, row, cam);
    // Redisplays this camera's slot once the progress window is closed.
    playback::ShowFrame(form_, slot);
    return outcome;
}

void SaveOutController::DownloadMCFF() {
    const int slot = camera::CurrentCamera();
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam || !cam->Connected)
        return;
    QImage picture = cam->BitmapCopy();
    // The grid is burnt into a copy of the picture; when that fails, nothing is shown or copied to
    // the clipboard.
    if (!tools::BurnGridIntoCopy(form_, picture))
        return;
    form_.Image1->setPicture(picture);
    // The same picture goes to the main image and to the clipboard.
    QApplication::clipboard()->setImage(picture);
    playback::ShowFrame(form_, slot);
}

void SaveOutController::MemSegCBChange() {
    // Does nothing when there are no cameras or no "Save As" button.
    if (state::State().CameraCount == 0 || !form_.DownloadConvertBut)
        return;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    const camera::SegmentRecord *seg = cam ? playback::SelectedSegment(form_, *cam) : nullptr;
    // Enabled only when the segment's Recorded value is exactly 1; no camera or no segment
    // disables the button.
    form_.DownloadConvertBut->setEnabled(seg && seg->Recorded == 1);
}

}  // namespace saveout
