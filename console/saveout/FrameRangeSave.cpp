// The image-sequence saver of RangeSaves.h.
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>

#include "ImageFiles.h"
#include "RangeSaves.h"
#include "RecordedSegment.h"
#include "SaveLog.h"
#include "SaveRender.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// Milliseconds to wait after each written frame. It is shared by every sequence save in the
// process.
int g_sequencePause = 50;

// Null for an index outside the camera's segment list.
const camera::SegmentRecord *segmentOf(camera::TSonOfLumoCam &cam, int index) {
    return index >= 0 && index < static_cast<int>(cam.Segments().size())
               ? &cam.Segments()[static_cast<std::size_t>(index)]
               : nullptr;
}

QString keptText(std::int64_t written) {
    if (written == 0)
        return QStringLiteral("No image of the range was saved.");
    if (written == 1)
        return QStringLiteral(
            "The image saved before it is kept; the rest of the range was not saved.");
    // Example: after 3 frames were written, the text reads "The 3 images saved before it are kept;
    // ...".
    return QStringLiteral(
               "The %1 images saved before it are kept; the rest of the range was "
               "not saved.")
        .arg(written);
}

}  // namespace

int SequenceFramePause() {
    return g_sequencePause;
}

void SetSequenceFramePause(int ms) {
    // Negative values are clamped to 0, meaning no pause.
    g_sequencePause = std::max(ms, 0);
}

SaveOutcome SaveFrameRange(window::MainWindowParts &form, const SaveRequest &request,
                           ImageType type) {
    camera::TSonOfLumoCam &cam = *request.camera;
    if (RefuseUnrecordedSegment(&form, cam, request.segment))
        return SaveOutcome::Failed;
    LogSave("Starting Save Out");
    // Computed in 64 bits so the count cannot overflow. Example: first 10, last 19 gives 10; last
    // below first gives 0, and the loop never runs.
    const std::int64_t frames =
        std::max<std::int64_t>(std::int64_t{request.last} - request.first + 1, 0);
    if (request.progress) {
        // QProgressBar takes int, so the range is clamped to INT32_MAX.
        request.progress->setRange(0, static_cast<int>(std::min<std::int64_t>(frames, INT32_MAX)));
        request.progress->setValue(0);
    }
    const int digits = SequenceDigitCount(request.first, request.last);
    const SaveFrameLook look{request.segment,     request.output,          request.output,
                             request.crossHairOn, request.crossHairColour, false};
    SaveOutcome outcome = SaveOutcome::Saved;
    {
        // The busy cursor ends with this block, before any "Save complete." box is shown.
        platform::BusyCursor busy;
        // Reused for every frame of the range.
        QImage bitmap;
        std::int64_t written = 0;
        // A 64-bit counter, so n <= last still ends when last is INT32_MAX.
        for (std::int64_t n = request.first; n <= request.last; ++n) {
            const auto frame = static_cast<std::int32_t>(n);
            LogSave("Load Frame : ", frame);
            LogFrameBuffers(segmentOf(cam, request.segment), frame, "Current Buffer : ");
            LogSave("Adjusted Bitmap size if required.");
            if (!RenderSaveFrame(form, cam, bitmap, frame, look)) {
                platform::ShowError(QStringLiteral("Frame %1 could not be rendered from the frame "
                                                   "grabber, so the save stopped.\n")
                                            .arg(frame) +
                                        keptText(written),
                                    &form);
                outcome = SaveOutcome::Failed;
                break;
            }
            if (request.preview)
                request.preview->setPicture(bitmap);
            const QString path = SequenceName(request.name, frame, digits) + ImageExtension(type);
            QString why;
            if (!WriteImageFile(bitmap, path, type, cam.EightBitMono, &why)) {
                platform::ShowError(QStringLiteral("The image \"%1\" could not be saved: %2.\n"
                                                   "The save stopped. ")
                                            .arg(QFileInfo(path).fileName(), why) +
                                        keptText(written),
                                    &form);
                outcome = SaveOutcome::Failed;
                break;
            }
            ++written;
            if (request.progress)
                request.progress->setValue(
                    static_cast<int>(std::min<std::int64_t>(written, INT32_MAX)));
            // Checked after the frame is written, so the frame in hand when cancel is set is kept.
            if (cam.SaveCancel) {
                LogSave("Save Cancelled");
                outcome = SaveOutcome::Cancelled;
                break;
            }
            platform::Pause(g_sequencePause);
        }
        // The bar is reset on every outcome: saved, cancelled or failed.
        if (request.progress)
            request.progress->setValue(0);
    }
    // Cancelled and failed saves, and quiet requests, end without this message.
    if (outcome == SaveOutcome::Saved && !request.quiet)
        platform::ShowInformation(QStringLiteral("Save complete."), &form);
    return outcome;
}

}  // namespace saveout
