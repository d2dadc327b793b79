/*
 * Saves two cameras' frames of one recorded segment as one AVI. For each frame number from..to,
 * both cameras render their buffer, and each picture is stretched to the single size with optional
 * frame information. JoinFrames then puts the two pictures together by orientation, and the result
 * is shown in the main window and written as the next AVI frame. WriteAviAttempts runs this loop
 * so that a refused codec can restart from the first frame. CloseAfterAttempts keeps or deletes
 * the file, and only a kept, uncancelled video gets its information text written beside it.
 */
#include "CombinedSave.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProgressBar>

#include "AviSave.h"
#include "AviSaveLoop.h"
#include "AviTools.h"
#include "CodecSizes.h"
#include "RecordedSegment.h"
#include "SaveLog.h"
#include "SaveNames.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameInfoOverlay.h"
#include "playback/FrameInfoText.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

bool cancelled(const CombinedSaveRequest &r) {
    // Either camera's cancel flag stops the joined save.
    return r.first->SaveCancel || r.second->SaveCancel;
}

// Renders the camera's buffer of the frame with the post-record white
// balance; false when the segment is missing or the grabber cannot render.
bool renderFrame(camera::TSonOfLumoCam &cam, int segment, std::int32_t frame) {
    // A segment index outside the camera's list counts as a render failure before any buffer
    // lookup.
    if (segment < 0 || segment >= static_cast<int>(cam.Segments().size()))
        return false;
    cam.CurrentBuffer = camera::BufferForFrame(cam.Segments()[std::size_t(segment)], frame);
    cam.ApplyBalance();
    return cam.RenderBuffer(cam.CurrentBuffer);
}

// The camera's picture stretched to the single size, with the frame
// information when it is shown.
QImage singlePicture(camera::TSonOfLumoCam &cam, std::int32_t frame, QSize single) {
    QImage image(single, QImage::Format_BGR888);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        // Smoothing is off, so the stretch to the single size is unfiltered.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(QPoint(0, 0), single), cam.BitmapShared());
    }
    // Frame information is drawn only when Finfo is exactly 1, and it is drawn onto the stretched
    // picture rather than the source.
    if (state::Lumoreg().Finfo == 1) {
        cam.FrameInfoText = playback::FrameInfoLine(frame, cam.FrameRate, cam.Shutter, cam.Comment);
        playback::DrawFrameInfo(image, cam.FrameInfoText, state::Lumoreg().FSIZE);
    }
    return image;
}

LoopEnd writeFrames(window::MainWindowParts &form, const CombinedSaveRequest &r, QSize rounded,
                    platform::AviSaveContext &context) {
    // n walks the recorded frame numbers and k the AVI index from 0. With from 100, frame 100 is
    // written as index 0 and the bar shows 1.
    std::int64_t k = 0;
    for (std::int64_t n = r.from; n <= r.to; ++n, ++k) {
        const auto frame = static_cast<std::int32_t>(n);
        platform::BusyCursor busy;
        SetSaveProgress(r.progress, k + 1);
        for (camera::TSonOfLumoCam *cam : {r.first, r.second}) {
            // Both cameras render before anything is joined; one failure ends the attempt with
            // RenderFailed, which CloseAfterAttempts discards.
            if (!renderFrame(*cam, r.segment, frame)) {
                platform::ShowError(QStringLiteral("Frame %1 of %2 could not be rendered from the "
                                                   "frame grabber, so the save stopped. The video "
                                                   "was not saved.")
                                        .arg(frame)
                                        .arg(cam->CameraName),
                                    &form);
                return LoopEnd::RenderFailed;
            }
            platform::ProcessEvents();
        }
        const QImage joined =
            JoinFrames(singlePicture(*r.first, frame, r.single),
                       singlePicture(*r.second, frame, r.single), r.single, rounded, r.orientation);
        if (form.Image1) {
            form.Image1->setPicture(joined);
            form.Image1->viewport()->repaint();
        }
        platform::ProcessEvents();
        // A failed write is classed by AviWriteFailure, so only a codec refusal can lead to
        // another attempt.
        if (WriteAviFrame(context.file.get(), joined, static_cast<int>(k)) != 0)
            return AviWriteFailure(context);
        // Cancel is checked after the write, so the frame in progress is still written.
        if (cancelled(r)) {
            LogSave("Save Cancelled");
            return LoopEnd::Cancelled;
        }
    }
    return LoopEnd::AllWritten;
}

JoinedCamera joinedCamera(const camera::TSonOfLumoCam &cam, int segment) {
    return {CameraInfoOf(cam, segment), cam.MarkIn, cam.MarkOut, cam.Comment};
}

}  // namespace

bool JoinedRangesMatch(const camera::SegmentRecord &first, const camera::SegmentRecord &second) {
    return first.MarkIn == second.MarkIn && first.MarkOut == second.MarkOut;
}

QStringList CombinedSaveInfoLines(const JoinedCamera &first, const JoinedCamera &second) {
    const QString stars(16, u'*');
    QStringList lines{QStringLiteral("Quen Tarvo Link Combined Save"), stars};
    lines << CameraInfoLines(first.info, 1, first.markIn, first.markOut);
    lines << InfoLabel("Comment") + first.comment << QString() << stars << QString() << stars;
    lines << CameraInfoLines(second.info, 0, second.markIn, second.markOut);
    lines << InfoLabel("Comment") + second.comment;
    return lines;
}

SaveOutcome SaveCombinedAvi(window::MainWindowParts &form, const CombinedSaveRequest &request) {
    // A refused segment on either camera ends the save before any file is created.
    for (camera::TSonOfLumoCam *cam : {request.first, request.second})
        if (RefuseUnrecordedSegment(&form, *cam, request.segment))
            return SaveOutcome::Failed;
    // The codec rounding applies to one camera's size; JoinedSize builds the two-camera frame from
    // it.
    const QSize rounded = AviOutputSize(request.single);
    const QSize joinedSize = JoinedSize(rounded, request.orientation);
    LogSave("Save As Combined AVI");

    platform::AviSaveContext context;
    AviSaveRequest avi;
    avi.kind = AviSaveKind::Combined;
    avi.path = request.path;
    avi.frameSize = joinedSize;
    avi.first = request.from;
    avi.last = request.to;
    const LoopEnd end =
        WriteAviAttempts(&form, context, avi, request.progress,
                         QStringLiteral("Incompatible Video Codec, Please Choose another!"),
                         [&] { return writeFrames(form, request, rounded, context); });

    const AviSaveOutcome closed = CloseAfterAttempts(context, end, &form);
    const QString textPath = InfoTextPathFor(request.path);
    // A cancel flag set after the last frame still deletes a video that closed as Saved.
    if (closed != AviSaveOutcome::Saved || cancelled(request)) {
        QFile::remove(request.path);
        QFile::remove(textPath);  // a text file of an earlier save
        SetSaveProgress(request.progress, 0);
        // The result is Cancelled when the loop ended on Cancel or a flag is set now; every other
        // end is Failed.
        return end == LoopEnd::Cancelled || cancelled(request) ? SaveOutcome::Cancelled
                                                               : SaveOutcome::Failed;
    }
    platform::ShowInformation(QStringLiteral("Save Complete"), &form);
    SetSaveProgress(request.progress, 0);
    // The information text is written only after the Save Complete box, and only for a kept video.
    WriteInfoTextBesideSave(textPath,
                            CombinedSaveInfoLines(joinedCamera(*request.first, request.segment),
                                                  joinedCamera(*request.second, request.segment)),
                            QStringLiteral("The video"), &form);
    return SaveOutcome::Saved;
}

}  // namespace saveout
