// The AVI saver of RangeSaves.h.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>

#include "AviSave.h"
#include "AviSaveLoop.h"
#include "AviTools.h"
#include "CodecSizes.h"
#include "InfoText.h"
#include "RangeSaves.h"
#include "RecordedSegment.h"
#include "SaveLog.h"
#include "SaveRender.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// An index outside the segment list gives nullptr, so the buffer log never indexes past the end.
const camera::SegmentRecord *segmentOf(camera::TSonOfLumoCam &cam, int index) {
    return index >= 0 && index < static_cast<int>(cam.Segments().size())
               ? &cam.Segments()[static_cast<std::size_t>(index)]
               : nullptr;
}

// Writes frames first..last inclusive. n is 64-bit, so last = INT32_MAX cannot overflow the
// increment. k is the zero-based AVI frame index, and the progress bar shows k + 1. For first 100
// and last 102, frames 100, 101, 102 go to AVI frames 0, 1, 2 with progress 1, 2, 3.
LoopEnd writeFrames(window::MainWindowParts &form, const SaveRequest &request,
                    const SaveFrameLook &look, platform::AviSaveContext &context) {
    camera::TSonOfLumoCam &cam = *request.camera;
    QImage bitmap;
    std::int64_t k = 0;
    for (std::int64_t n = request.first; n <= request.last; ++n, ++k) {
        const auto frame = static_cast<std::int32_t>(n);
        platform::BusyCursor busy;
        SetSaveProgress(request.progress, k + 1);
        LogSave("Loop : ", frame);
        LogFrameBuffers(segmentOf(cam, request.segment), frame, "First Current Buffer : ");
        if (!RenderSaveFrame(form, cam, bitmap, frame, look)) {
            platform::ShowError(QStringLiteral("Frame %1 could not be rendered from the frame "
                                               "grabber, so the save stopped. The video was not "
                                               "saved.")
                                    .arg(frame),
                                &form);
            return LoopEnd::RenderFailed;
        }
        // Eight-bit mono frames get a grey palette. Their stream is also given the DIB handler.
        if (cam.EightBitMono)
            GreyPalette8(bitmap);
        // Any non-zero write result leaves the loop through AviWriteFailure, which chooses the
        // LoopEnd.
        if (WriteAviFrame(context.file.get(), bitmap, static_cast<int>(k)) != 0)
            return AviWriteFailure(context);
        // The preview gets a BGR888 copy; the written bitmap keeps its own format.
        if (request.preview)
            request.preview->setPicture(bitmap.convertToFormat(QImage::Format_BGR888));
        // Cancel is checked only after a frame is written, so the frame in progress always
        // finishes first.
        if (cam.SaveCancel) {
            LogSave("Save Cancelled");
            return LoopEnd::Cancelled;
        }
    }
    return LoopEnd::AllWritten;
}

}  // namespace

SaveOutcome SaveAviRange(window::MainWindowParts &form, const SaveRequest &request) {
    camera::TSonOfLumoCam &cam = *request.camera;
    // A segment without a recording fails before any file is opened.
    if (RefuseUnrecordedSegment(&form, cam, request.segment))
        return SaveOutcome::Failed;
    LogSave("Starting Save Out");
    LogSave("Save As AVI");
    if (state::Lumoreg().dbon)
        state::DebugLog(QStringLiteral("Opening File : ") + request.name);
    LogSave("Start Frame : ", request.first);
    LogSave("End Frame : ", request.last);
    LogSave("Buffer Count : ", cam.SegmentLength());

    // The AVI frame size comes from AviOutputSize and may differ from request.output. Each frame
    // is rendered to that size.
    const QSize bitmapSize = AviOutputSize(request.output);
    const SaveFrameLook look{request.segment,     request.output,          bitmapSize,
                             request.crossHairOn, request.crossHairColour, true};

    platform::AviSaveContext context;
    AviSaveRequest avi;
    avi.kind = AviSaveKind::SingleCamera;
    avi.path = request.name;
    avi.frameSize = bitmapSize;
    avi.first = request.first;  // the header counts last - first + 1 frames
    avi.last = request.last;
    avi.eightBitMono = cam.EightBitMono;
    // The writeFrames lambda captures the context by reference, so frames go to the file in that
    // context. Its LoopEnd decides how the file is closed.
    const LoopEnd end =
        WriteAviAttempts(&form, context, avi, request.progress,
                         QStringLiteral("Incompatible Video Codec, please choose another!"),
                         [&] { return writeFrames(form, request, look, context); });

    // Only a video whose every frame reached the disk is kept; a failed file
    // says why as it is deleted.
    const AviSaveOutcome closed = CloseAfterAttempts(context, end, &form);
    // The progress bar is reset whether or not the video was kept.
    SetSaveProgress(request.progress, 0);

    if (closed != AviSaveOutcome::Saved) {
        QFile::remove(InfoTextPathFor(request.name));  // a text file of an earlier save
        // Cancel returns Cancelled; every other failed close returns Failed.
        return end == LoopEnd::Cancelled ? SaveOutcome::Cancelled : SaveOutcome::Failed;
    }
    WriteInfoTextBesideSave(InfoTextPathFor(request.name),
                            SingleSaveInfoLines(CameraInfoOf(cam, request.segment), request.segment,
                                                request.first, request.last, cam.Comment),
                            QStringLiteral("The video"), &form);
    // As an image sequence does, the video says it is done.
    if (!request.quiet)
        platform::ShowInformation(QStringLiteral("Save complete."), &form);
    return SaveOutcome::Saved;
}

}  // namespace saveout
