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
    explicit PaintersOff(window::MainWindowParts &form) : form_(form) {
        held_.swap(form_.Image1Painters);
    }
    ~PaintersOff() {
        held_.insert(held_.end(), form_.Image1Painters.begin(), form_.Image1Painters.end());
        form_.Image1Painters.swap(held_);
    }
    PaintersOff(const PaintersOff &) = delete;
    PaintersOff &operator=(const PaintersOff &) = delete;

  private:
    window::MainWindowParts &form_;
    std::vector<std::function<void(QPainter &)>> held_;
};

bool tickedCameraRow(const QTreeWidgetItem *row) {
    return window::IsCameraRow(row) && row->checkState(window::NameColumn) == Qt::Checked;
}

}  // namespace

QString SaveExtension(int filterIndex) {
    static const char *const extensions[] = {".AVI", ".BMP", ".TIF", ".JPG", ".BIN", ".tif"};
    return filterIndex >= 1 && filterIndex <= 6 ? QString::fromLatin1(extensions[filterIndex - 1])
                                                : QString();
}

SaveOutController::SaveOutController(window::MainWindowParts &form)
    : QObject(&form), form_(form), svForm_(new TSvForm(&form)) {
    CombinedSave = [this](const SaveOptions &options) {
        SaveJoinedCameras(form_, *svForm_, options);
    };
}

void SaveOutController::DownloadConvertBut1Click() {
    const std::vector<QTreeWidgetItem *> rows = window::CameraRows(form_.InputGrid);
    if (form_.InputGrid->topLevelItemCount() == 0)
        return;
    TComForm options(static_cast<bool>(CombinedSave), form_.InputGrid->topLevelItemCount(), &form_);
    for (QTreeWidgetItem *row : rows) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (cam && cam->Connected)
            options.AddCamera(row->text(window::NameColumn), cam->BitmapShared().size());
    }
    options.CommentEdit->setText(sessionComment_);
    options.BurnTracksCB->setChecked(tracking::BurnTracksOn(form_));
    if (platform::RunDialog(options) != QDialog::Accepted)
        return;
    const SaveOptions chosen = options.Options();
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
            if (!cam || !cam->Connected) {
                platform::ShowError(QStringLiteral("%1 is not connected, so it and the cameras "
                                                   "after it in the list were not saved.")
                                        .arg(row->text(window::NameColumn)),
                                    &form_);
                break;
            }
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
    sv.SetFilters(QString::fromLatin1(kSaveFilterList));
    sv.FileName->clear();
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, cam);
    sv.SetRange(cam.FirstFrame, cam.LastFrame, seg ? seg->MarkIn : cam.MarkIn,
                seg ? seg->MarkOut : cam.MarkOut);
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
        window::SetRowStatus(row, QStringLiteral("Ready"));
        playback::ShowFrame(form_, cam.Position - 1);
        return true;
    }
    const SaveChoice choice{path, svForm_->StartFrame(), svForm_->EndFrame(),
                            svForm_->EightBitMono(), svForm_->FilterIndex() == kTiffStackFilter};
    const SaveOutcome outcome = SaveCameraAs(row, cam, options, choice);
    // A cancelled raw save ends the whole command.
    return !(path.right(4).toUpper() == QStringLiteral(".BIN") &&
             outcome == SaveOutcome::Cancelled);
}

SaveOutcome SaveOutController::SaveCameraAs(QTreeWidgetItem *row, camera::TSonOfLumoCam &cam,
                                            const SaveOptions &options, const SaveChoice &choice) {
    const int slot = cam.Position - 1;
    const QString &path = choice.path;
    SaveCamera() = slot;
    cam.SaveCancel = false;
    TProgForm progress(QStringLiteral("Save Progress ") + row->text(window::NameColumn) +
                           QStringLiteral(" Segment ") + form_.MemSegCB->currentText(),
                       &form_);
    progress.Open(true);
    cam.Comment = options.comment;
    cam.EightBitMono = choice.eightBitMono;
    window::SetRowStatus(row, QStringLiteral("SAVING"));

    SaveOutcome outcome = SaveOutcome::Failed;
    const QString extension = path.right(4).toUpper();
    {
        PaintersOff painters(form_);
        form_.Image1->viewport()->repaint();
        platform::ProcessEvents();

        SaveRequest request;
        request.camera = &cam;
        request.first = choice.first;
        request.last = choice.last;
        request.crossHairColour = form_.CrossHairColor;
        request.crossHairOn = form_.CrossHairOn;
        request.segment = form_.MemSegCB->currentIndex();
        request.output = options.output;
        request.preview = form_.Image1;
        request.progress = progress.ProgressBar1;
        if (choice.tiffStack) {
            request.name = path;
            outcome = SaveStackRange(form_, request);
        } else if (extension == QStringLiteral(".BIN")) {
            outcome = SaveRawBuffers(form_, cam, path, progress);
        } else if (extension == QStringLiteral(".AVI")) {
            request.name = path;
            outcome = SaveAviRange(form_, request);
        } else {
            request.name = path.left(path.size() - 4);
            const ImageType type = extension == QStringLiteral(".BMP")   ? ImageType::Bmp
                                   : extension == QStringLiteral(".TIF") ? ImageType::Tif
                                                                         : ImageType::Jpg;
            outcome = SaveFrameRange(form_, request, type);
        }
        if (extension != QStringLiteral(".BIN") && outcome == SaveOutcome::Saved &&
            !cam.SaveCancel) {
            if (camera::SegmentRecord *seg = playback::SelectedSegment(form_, cam);
                seg && seg->Recorded != 0)
                seg->Recorded = 2;
        }
    }
    progress.CancelSaveBtn->setEnabled(false);
    progress.close();
    window::SetRowStatus(row, QStringLiteral("Ready"));
    playback::ShowFrame(form_, slot);
    return outcome;
}

void SaveOutController::DownloadMCFF() {
    const int slot = camera::CurrentCamera();
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (!cam || !cam->Connected)
        return;
    QImage picture = cam->BitmapCopy();
    if (!tools::BurnGridIntoCopy(form_, picture))
        return;
    form_.Image1->setPicture(picture);
    QApplication::clipboard()->setImage(picture);
    playback::ShowFrame(form_, slot);
}

void SaveOutController::MemSegCBChange() {
    if (state::State().CameraCount == 0 || !form_.DownloadConvertBut)
        return;
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    const camera::SegmentRecord *seg = cam ? playback::SelectedSegment(form_, *cam) : nullptr;
    form_.DownloadConvertBut->setEnabled(seg && seg->Recorded == 1);
}

}  // namespace saveout
