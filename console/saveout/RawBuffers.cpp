/*
 * Saves and loads a camera's raw recording as a .BIN buffer file and a header file. A save needs
 * some segment that holds a recording. It moves every buffer, stepping the bar and polling
 * SaveCancel after each one. It then writes the header with the segments marked saved, deleting
 * the .BIN if the header fails. A load takes the selected idle camera and checks the header
 * against the camera and the .BIN size. It then adopts the recording's picture size and segments
 * before moving the buffers, so the camera is changed even when the transfer fails. Both outcomes
 * end with the picture shown and the segment table stored.
 */
#include "RawBuffers.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "Progress.h"
#include "RawBufferFile.h"
#include "RawLoadCheck.h"
#include "RecordedSegment.h"
#include "camera/SensorWindow.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraSettingsView.h"
#include "platform/FileFailure.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/SelectedSegment.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

QString fileName(const QString &path) {
    return QFileInfo(path).fileName();
}

// The why pointer is written only on failure and is dereferenced without a check, so it must not
// be null.
bool writeHeaderFile(const QString &path, const QByteArray &bytes, QString *why) {
    if (const int error = platform::WriteNewFile(path, bytes)) {
        *why = platform::FileFailureCause(error);
        return false;
    }
    return true;
}

// Steps the bar by one and lets window events run. This is how a Cancel Save click reaches the
// camera during a save.
void advance(QProgressBar *bar) {
    bar->setValue(bar->value() + 1);
    platform::ProcessEvents();
}

// The camera of the selected row that a load goes into, or null after the
// message that says why there is none.
camera::TSonOfLumoCam *loadTarget(window::MainWindowParts &form) {
    // The checks run in order and the first failure decides the message: no rows, no camera row
    // selected, camera missing or disconnected, then live view or recording running.
    if (form.InputGrid->topLevelItemCount() == 0) {
        platform::ShowError(QStringLiteral("You Must Connect a Camera to load the data into"),
                            &form);
        return nullptr;
    }
    QTreeWidgetItem *row = form.InputGrid->currentItem();
    if (!window::IsCameraRow(row)) {
        platform::ShowError(QStringLiteral("Please Select a Camera to load the data into"), &form);
        return nullptr;
    }
    camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
    if (!cam || !cam->Connected) {
        platform::ShowError(QStringLiteral("You Must Connect a Camera to load the data into"),
                            &form);
        return nullptr;
    }
    if (form.CaptureMode != window::CaptureModes::Idle) {
        platform::ShowError(QStringLiteral("Please stop the live view or the recording before "
                                           "loading data into the camera."),
                            &form);
        return nullptr;
    }
    return cam;
}

// Reads and checks both files for the camera; an empty text when the load
// can go ahead, else what to tell the operator.
QString checkFiles(const QString &binPath, camera::TSonOfLumoCam &cam, HdcHeader &header) {
    const QString headerPath = HeaderPathFor(binPath);
    QFile file(headerPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The header file \"%1\" could not be read: %2")
            .arg(fileName(headerPath), file.errorString());
    QString why;
    // ReadHdcHeader fills header; its reason for refusing goes into the message.
    if (!ReadHdcHeader(file.readAll(), header, &why))
        return QStringLiteral("The header file \"%1\" cannot be loaded: %2.")
            .arg(fileName(headerPath), why);

    const QFileInfo bin(binPath);
    const camera::SensorGeometry sensor{cam.SensorWidth, cam.SensorHeight, cam.ColumnStep,
                                        cam.FullFrameRate};
    // A .BIN that is missing or not a plain file is passed as size -1. An empty result from
    // RawRecordingMisfit means the load can go ahead.
    return RawRecordingMisfit(header, fileName(binPath), bin.isFile() ? bin.size() : -1, sensor,
                              cam.CameraName);
}

// The picture size of the recording; false, with the camera as it was,
// when its memory cannot hold the recording's buffers at that size.
bool takeWindow(camera::TSonOfLumoCam &cam, const HdcHeader &header, QString *why) {
    // The old window and memory layout are kept so that a refusal can put both back.
    const camera::TWindowRect old{cam.AoiLeft, cam.AoiTop, cam.AoiRight, cam.AoiBottom};
    const camera::SegmentMemory oldMemory = cam.Memory;
    cam.CentreWindow(header.ImageWidth, header.ImageHeight);
    // Example: with a recording of 500 buffers, centring at its size must leave BufferTotal at
    // least 500. If it gives 480, the old window and memory are restored.
    if (cam.BufferTotal() >= header.BufferTotal)
        return true;
    *why = QStringLiteral(
               "The memory of %1 holds %2 frames of %3 x %4, fewer than the %5 of the "
               "recording.")
               .arg(cam.CameraName)
               .arg(cam.BufferTotal())
               .arg(header.ImageWidth)
               .arg(header.ImageHeight)
               .arg(header.BufferTotal);
    cam.SetWindow(old.Left, old.Top, old.Right, old.Bottom);
    cam.Memory = oldMemory;
    return false;
}

void takeSegments(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                  const HdcHeader &header) {
    // The header's segment count, frame rate and shutter are set before ApplySegmentation runs.
    state::Lumoreg().NumSegs = header.SegmentCount;
    cam.FrameRate = header.FrameRate;
    cam.Shutter = header.Shutter;
    cameraui::ApplySegmentation(form);
    std::vector<camera::SegmentRecord> &segments = cam.Segments();
    // Only as many segments as both lists hold are copied; extra ones on either side keep what
    // they had. Each copied segment keeps the camera's own GrabberDelay.
    const std::size_t n = std::min(segments.size(), header.Segments.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t grabberDelay = segments[i].GrabberDelay;  // not in the file
        segments[i] = header.Segments[i];
        segments[i].GrabberDelay = grabberDelay;
    }
}

// Shows the loaded recording as a new one: slider, marks, picture.
void showLoaded(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    const int slot = cam.Position - 1;
    // The current frame goes back to the start frame. The slider limits and marks follow the
    // selected segment when there is one.
    cam.CurrentFrame = cam.StartFrame;
    if (const camera::SegmentRecord *seg = playback::SelectedSegment(form, cam)) {
        cam.FirstFrame = seg->FirstFrame;
        cam.LastFrame = seg->LastFrame;
        cam.MarkIn = seg->MarkIn;
        cam.MarkOut = seg->MarkOut;
    }
    // LoadSliderFromSegment is only called when it is set.
    if (form.LoadSliderFromSegment)
        form.LoadSliderFromSegment(slot);
    form.Warned = false;
    cam.ApplyBalance();
    cameraui::ShowImageSize(form, cam);
    cameraui::ShowCameraSettings(form, cam);
    playback::ShowFrame(form, slot);
}

}  // namespace

// Copies the segments whole, with their Recorded states. NumSegs comes from the settings, while
// SegmentCount is the length of the camera's list.
HdcHeader HdcHeaderOf(camera::TSonOfLumoCam &cam) {
    HdcHeader h;
    h.Position = cam.Position;
    h.ImageWidth = cam.ImageWidth;
    h.ImageHeight = cam.ImageHeight;
    h.BufferTotal = cam.BufferTotal();
    h.SegmentCount = static_cast<std::int32_t>(cam.Segments().size());
    h.NumSegs = state::Lumoreg().NumSegs;
    h.FrameRate = cam.FrameRate;
    h.Shutter = cam.Shutter;
    h.Segments = cam.Segments();
    return h;
}

SaveOutcome SaveRawBuffers(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                           const QString &binPath, TProgForm &progress) {
    // With no recording in any segment, the save stops after the message, before the progress bar
    // or the cancel flag is touched.
    if (!AnySegmentHoldsRecording(cam)) {
        platform::ShowError(NoRecordingInMemoryText(cam.CameraName), &form);
        return SaveOutcome::Failed;
    }
    const int total = cam.BufferTotal();
    progress.CancelSaveBtn->setEnabled(true);
    // Example: 1000 buffers gives a bar of 0..1000, stepped once after each buffer.
    progress.ProgressBar1->setRange(0, total);
    progress.ProgressBar1->setValue(0);
    // Cancel Save is pointed at this camera, and its flag is cleared before the first buffer so an
    // old cancel cannot stop the save.
    SaveCamera() = cam.Position - 1;
    cam.SaveCancel = false;

    const RawTransferResult saved = SaveRawBufferFile(cam.UnitMask(), binPath, total, [&](int) {
        advance(progress.ProgressBar1);
        return !cam.SaveCancel;
    });
    // SaveRawBufferFile has already deleted the file of a cancelled save; here only the progress
    // window is closed.
    if (saved.outcome == RawTransfer::Cancelled) {
        progress.close();
        return SaveOutcome::Cancelled;
    }
    if (saved.outcome == RawTransfer::Failed) {
        platform::ShowError(
            saved.buffer == 0
                ? QStringLiteral("The raw file \"%1\" could not be saved: %2.\nNothing was saved.")
                      .arg(fileName(binPath), saved.reason)
                : QStringLiteral("The raw file \"%1\" could not be saved: buffer %2 of %3 "
                                 "failed (%4).\nThe incomplete file has been deleted; "
                                 "nothing was saved.")
                      .arg(fileName(binPath))
                      .arg(saved.buffer)
                      .arg(total)
                      .arg(saved.reason),
            &form);
        return SaveOutcome::Failed;
    }

    // The header describes the camera as the save leaves it: its recordings
    // saved. Segments without a recording stay empty.
    HdcHeader header = HdcHeaderOf(cam);
    // Every segment with a nonzero Recorded is written as 2; empty segments stay 0.
    for (camera::SegmentRecord &s : header.Segments)
        if (s.Recorded != 0)
            s.Recorded = 2;
    const QString headerPath = HeaderPathFor(binPath);
    QString why;
    // A camera that is not connected gets an empty header file.
    if (!writeHeaderFile(headerPath, cam.Connected ? HdcBytes(header) : QByteArray(), &why)) {
        // The .BIN is deleted when the header fails, so no buffer file is left without its header.
        QFile::remove(binPath);
        platform::ShowError(QStringLiteral("The header file \"%1\" could not be written: %2.\n"
                                           "The raw file has been deleted; nothing was saved.")
                                .arg(fileName(headerPath), why),
                            &form);
        return SaveOutcome::Failed;
    }
    // The camera's segments are marked saved only after both files are written.
    for (camera::SegmentRecord &s : cam.Segments())
        camera::NoteRecordingSaved(s);
    return SaveOutcome::Saved;
}

void LoadRawBuffers(window::MainWindowParts &form, const QString &binPath) {
    camera::TSonOfLumoCam *cam = loadTarget(form);
    if (!cam)
        return;
    HdcHeader header;
    // checkFiles fills header. takeWindow runs only when checkFiles found no problem, and it may
    // set why itself.
    QString why = checkFiles(binPath, *cam, header);
    if (why.isEmpty())
        takeWindow(*cam, header, &why);
    if (!why.isEmpty()) {
        platform::ShowError(why + QStringLiteral("\nNothing was loaded."), &form);
        return;
    }
    // From here on, the camera holds the recording's size and segments even if the buffer load
    // then fails.
    takeSegments(form, *cam, header);

    TProgForm progress(QStringLiteral("Load Progress"), &form);
    progress.ProgressBar1->setRange(0, header.BufferTotal);
    progress.ProgressBar1->setValue(0);
    // Open(false) hides Cancel Save, and the step always returns true, so a load cannot be
    // stopped.
    progress.Open(false);
    RawTransferResult loaded;
    {
        // The busy cursor lasts only for the transfer.
        platform::BusyCursor busy;
        loaded = LoadRawBufferFile(cam->UnitMask(), binPath, header.BufferTotal, [&](int) {
            advance(progress.ProgressBar1);
            return true;
        });
    }
    progress.close();

    // After a whole load, each segment with a recording becomes a recorded but unsaved one.
    if (loaded.outcome == RawTransfer::Done) {
        // The recordings count as recorded and not yet saved.
        for (camera::SegmentRecord &s : cam->Segments())
            if (s.Recorded != 0)
                camera::TakeUnsavedRecording(s);
    } else {
        // After a partial load, every segment is forgotten, and the message names the buffer that
        // stopped it.
        for (camera::SegmentRecord &s : cam->Segments())
            camera::ForgetRecording(s);
        platform::ShowError(QStringLiteral("Buffer %1 of \"%2\" could not be loaded: %3.\nThe "
                                           "camera's memory holds only part of the recording, so "
                                           "its segments are marked empty.")
                                .arg(loaded.buffer)
                                .arg(fileName(binPath), loaded.reason),
                            &form);
    }
    // The picture is shown and the segment table stored whether or not the load was whole.
    showLoaded(form, *cam);
    cameraui::SaveSegmentTable(form);
    // The download button is enabled only after a whole load, and only when the form has one.
    if (loaded.outcome == RawTransfer::Done && form.DownloadConvertBut)
        form.DownloadConvertBut->setEnabled(true);
}

}  // namespace saveout
