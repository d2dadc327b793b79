/*
 * Runs the automatic download. DownloadAllSegments makes a new Session folder under SavePath, then
 * handles each camera row that has a camera. For BIN it writes one raw file per camera; otherwise
 * it walks the camera's memory segments and saves each through SaveAviRange, SaveStackRange or
 * SaveFrameRange. Both per-camera paths clear SaveCancel, set SaveCamera, show a progress window
 * and the row's SAVING status, and restore the idle status afterwards. The first camera that does
 * not return Done stops the loop, and its result is returned. Segments without a recording are
 * collected across all cameras and reported in one message only after every camera finished.
 */
#include "AutoDownload.h"

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "Folders.h"
#include "Progress.h"
#include "RangeSaves.h"
#include "RawBuffers.h"
#include "RecordedSegment.h"
#include "camera/TarvoClass.h"
#include "cameraui/RecordingOffer.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// AutoFileType, as the dialog's type list numbers it.
enum FileType { Avi = 0, Tiff = 1, Bmp = 2, Jpeg = 3, Bin = 4, TiffStack = 5 };

// Joins with '/' without checking for a trailing separator.
QString child(const QString &folder, const QString &name) {
    return folder + u'/' + name;
}

// Failed, and any value outside the three cases, both end as DownloadResult::Failed.
DownloadResult fromOutcome(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::Saved:
            return DownloadResult::Done;
        case SaveOutcome::Cancelled:
            return DownloadResult::Cancelled;
        case SaveOutcome::Failed:
            break;
    }
    return DownloadResult::Failed;
}

// Writes folder/AutoFilename".BIN" into a folder named after the row. After a Saved outcome, each
// segment with a non-zero Recorded is marked downloaded and the others are marked not downloaded.
// Unrecorded segments are not reported here.
DownloadResult downloadRaw(window::MainWindowParts &form, QTreeWidgetItem *row,
                           camera::TSonOfLumoCam &cam, const QString &session) {
    const state::TLumoregistry &reg = state::Lumoreg();
    const QString name = row->text(window::NameColumn);
    const QString folder = UniqueFolder(session, name, &form);
    if (folder.isEmpty())
        return DownloadResult::Failed;
    const QString base = child(folder, QString::fromStdString(reg.AutoFilename));
    window::SetRowStatus(row, QStringLiteral("SAVING"));
    TProgForm progress(QStringLiteral("Save Progress ") + name + QStringLiteral(" Binary File"),
                       &form);
    // Position minus one; for example, Position 3 gives 2.
    SaveCamera() = cam.Position - 1;
    // Cleared first, so a cancel left from an earlier save does not stop this one.
    cam.SaveCancel = false;
    progress.Open(true);
    const SaveOutcome outcome = SaveRawBuffers(form, cam, base + QStringLiteral(".BIN"), progress);
    if (outcome == SaveOutcome::Saved)
        for (camera::SegmentRecord &seg : cam.Segments())
            seg.Downloaded = seg.Recorded != 0;
    cameraui::ShowIdleStatus(form, row, cam);
    progress.close();
    return fromOutcome(outcome);
}

DownloadResult downloadSegments(window::MainWindowParts &form, QTreeWidgetItem *row,
                                camera::TSonOfLumoCam &cam, const QString &session,
                                QStringList &unrecorded) {
    const state::TLumoregistry &reg = state::Lumoreg();
    const QString name = row->text(window::NameColumn);
    const QString fileName = QString::fromStdString(reg.AutoFilename);
    cam.SaveCancel = false;
    TProgForm progress(QStringLiteral("Save Progress"), &form);
    progress.Open(true);
    cam.Comment.clear();
    SaveCamera() = cam.Position - 1;
    window::SetRowStatus(row, QStringLiteral("SAVING"));

    DownloadResult result = DownloadResult::Done;
    const QString cameraFolder = UniqueFolder(session, name, &form);
    if (cameraFolder.isEmpty())
        result = DownloadResult::Failed;
    // The smaller of the segment combo's entries and the camera's segment list, so Segments()[m -
    // 1] stays in range. For example, 8 entries and 4 segments gives m = 1..4.
    const int segments = std::min<int>(form.MemSegCB->count(), int(cam.Segments().size()));
    // Stops at the first result other than Done. When the camera folder could not be made, the
    // loop never runs.
    for (int m = 1; m <= segments && result == DownloadResult::Done; ++m) {
        // Called once per segment. The header describes the results as the "Segmemt n" folders,
        // spelled as the code spells it.
        const QString folder = UniqueFolder(cameraFolder, QStringLiteral("Segmemt"), &form);
        if (folder.isEmpty()) {
            result = DownloadResult::Failed;
            break;
        }
        // A segment without a recording keeps its folder, so the folders
        // stay numbered as the segments, and gets no files.
        if (!SegmentHoldsRecording(cam, m - 1)) {
            unrecorded << name + QStringLiteral(" segment ") + QString::number(m);
            continue;
        }
        progress.setWindowTitle(QStringLiteral("Save Progress ") + name +
                                QStringLiteral(" Segment ") + QString::number(m));
        // first and last come straight from AutoSF and AutoEF. quiet suppresses the saver's "Save
        // complete." message for each segment.
        SaveRequest request;
        request.camera = &cam;
        request.first = reg.AutoSF;
        request.last = reg.AutoEF;
        request.crossHairOn = form.CrossHairOn;
        request.crossHairColour = form.CrossHairColor;
        request.quiet = true;
        request.segment = m - 1;
        request.output = QSize(cam.ImageWidth, cam.ImageHeight);
        request.preview = form.Image1;
        request.progress = progress.ProgressBar1;
        SaveOutcome outcome = SaveOutcome::Failed;
        // AVI may carry the date; a TIFF stack gets ".tif". Other types get no extension; TIFF
        // maps to Tif, BMP to Bmp, and anything else to Jpg. BIN never reaches here, because the
        // caller sends it to downloadRaw.
        if (reg.AutoFileType == Avi) {
            request.name = reg.DateTime
                               ? DatedAviName(child(folder, fileName), QDateTime::currentDateTime())
                               : child(folder, fileName) + QStringLiteral(".AVI");
            outcome = SaveAviRange(form, request);
        } else if (reg.AutoFileType == TiffStack) {
            request.name = child(folder, fileName) + QStringLiteral(".tif");
            outcome = SaveStackRange(form, request);
        } else {
            request.name = child(folder, fileName);
            const ImageType type = reg.AutoFileType == Tiff  ? ImageType::Tif
                                   : reg.AutoFileType == Bmp ? ImageType::Bmp
                                                             : ImageType::Jpg;
            outcome = SaveFrameRange(form, request, type);
        }
        // A Saved outcome still counts as cancelled when SaveCancel was set during the save. In
        // that case the segment is neither marked nor counted as saved.
        if (outcome == SaveOutcome::Saved && !cam.SaveCancel) {
            camera::SegmentRecord &seg = cam.Segments()[std::size_t(m - 1)];
            camera::NoteFramesSaved(seg, request.first, request.last);
            seg.Downloaded = true;
        } else {
            result = cam.SaveCancel || outcome == SaveOutcome::Cancelled ? DownloadResult::Cancelled
                                                                         : DownloadResult::Failed;
        }
    }
    // Cancel is disabled before the window closes, so a late click cannot set SaveCancel.
    progress.CancelSaveBtn->setEnabled(false);
    progress.close();
    cameraui::ShowIdleStatus(form, row, cam);
    return result;
}

}  // namespace

// Example: "These memory segments hold no recording, so they were not downloaded: cam1 segment 2,
// cam2 segment 2."
QString UnrecordedSegmentsText(const QStringList &segments) {
    return QStringLiteral(
               "These memory segments hold no recording, so they were not "
               "downloaded: ") +
           segments.join(QStringLiteral(", ")) + u'.';
}

// The C locale keeps month names in English on any system. "hh" with no AM/PM marker is the
// 24-hour clock.
QString DatedAviName(const QString &base, const QDateTime &when) {
    const QLocale c = QLocale::c();
    return base + u' ' + c.toString(when.date(), QStringLiteral("dd MMM yy")) + u' ' +
           c.toString(when.time(), QStringLiteral("hh mm")) + QStringLiteral(".AVI");
}

DownloadResult DownloadAllSegments(window::MainWindowParts &form) {
    // The busy cursor stays for the whole download, through every camera.
    platform::BusyCursor busy;
    const state::TLumoregistry &reg = state::Lumoreg();
    if (reg.dbon)
        state::DebugLog(QStringLiteral("Automatic Download"));
    const QString session =
        UniqueFolder(QString::fromStdString(reg.SavePath), QStringLiteral("Session"), &form);
    // If the session folder cannot be made, no camera is tried.
    if (session.isEmpty())
        return DownloadResult::Failed;
    QStringList unrecorded;
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam)
            continue;
        const DownloadResult result = reg.AutoFileType == Bin
                                          ? downloadRaw(form, row, *cam, session)
                                          : downloadSegments(form, row, *cam, session, unrecorded);
        if (result != DownloadResult::Done)
            return result;
    }
    // Reached only when every camera returned Done. An early stop shows no list of unrecorded
    // segments.
    if (!unrecorded.isEmpty())
        platform::ShowInformation(UnrecordedSegmentsText(unrecorded), &form);
    return DownloadResult::Done;
}

}  // namespace saveout
