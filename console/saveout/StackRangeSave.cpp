// The TIFF stack saver of RangeSaves.h.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>

#include "AviSaveLoop.h"
#include "ImageFiles.h"
#include "InfoText.h"
#include "RangeSaves.h"
#include "SaveLog.h"
#include "SaveRender.h"
#include "StackMetadata.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "platform/TiffStackFile.h"
#include "state/DebugLog.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace saveout {

namespace {

// Null when the index is outside the camera's segment list, so callers can test before
// dereferencing.
const camera::SegmentRecord *segmentOf(camera::TSonOfLumoCam &cam, int index) {
    return index >= 0 && index < static_cast<int>(cam.Segments().size())
               ? &cam.Segments()[static_cast<std::size_t>(index)]
               : nullptr;
}

// One message per failed stack, as for the other saves: the file, the
// cause, and that nothing of it is left.
void showStackFailure(QWidget *owner, const QString &path, QString why, bool fileMade) {
    // The trailing period is dropped because the message adds its own after the cause.
    if (why.endsWith(u'.'))
        why.chop(1);
    platform::ShowError(QStringLiteral("The TIFF stack \"%1\" could not be saved: %2.\n")
                                .arg(QFileInfo(path).fileName(), why) +
                            (fileMade ? QStringLiteral("The incomplete file has been deleted; "
                                                       "nothing was saved.")
                                      : QStringLiteral("Nothing was saved.")),
                        owner);
}

// The files beside a stack, left by an earlier save of the same name: they
// would describe a stack that is not there.
void removeCompanions(const QString &path) {
    QFile::remove(FrameTablePathFor(path));
    QFile::remove(InfoTextPathFor(path));
}

}  // namespace

// Checks the range and opens the stack file with its metadata. It then renders and writes one page
// per frame, with progress and cancel checks, and finally closes or discards the file. Only a
// complete stack gets its frame table and info text.
SaveOutcome SaveStackRange(window::MainWindowParts &form, const SaveRequest &request) {
    camera::TSonOfLumoCam &cam = *request.camera;
    LogSave("Starting Save Out");
    LogSave("Save As TIFF Stack");
    if (state::Lumoreg().dbon)
        state::DebugLog(QStringLiteral("Opening File : ") + request.name);
    LogSave("Start Frame : ", request.first);
    LogSave("End Frame : ", request.last);
    LogSave("Buffer Count : ", cam.SegmentLength());

    const camera::SegmentRecord *segment = segmentOf(cam, request.segment);
    // Counted in 64 bits so that last minus first cannot overflow; frames 10 to 19 give 10 pages.
    const std::int64_t pages = std::int64_t{request.last} - request.first + 1;
    if (!segment || pages <= 0) {
        // Companion files left by an earlier save of the same name are removed even though nothing
        // is written.
        removeCompanions(request.name);
        platform::ShowError(
            QStringLiteral("The TIFF stack \"%1\" was not saved: %2")
                .arg(QFileInfo(request.name).fileName(),
                     segment ? QStringLiteral("frames %1 to %2 hold no frame to save.")
                                   .arg(request.first)
                                   .arg(request.last)
                             : QStringLiteral("its memory segment does not exist.")),
            &form);
        return SaveOutcome::Failed;
    }

    const StackCalibration calibration{form.DistanceUnit, form.DistanceFactor};
    platform::TiffStackOptions options;
    options.format = {request.output.width(), request.output.height(), cam.EightBitMono};
    options.pages = pages;
    options.description = ImageJDescription(pages, cam.FrameRate, calibration);
    // The resolution compares the camera picture's size with the output size that each page is
    // stretched to.
    options.resolution = StackResolution(calibration, cam.BitmapShared().size(), request.output);
    options.software = QByteArrayLiteral("Tarvo");
    if (request.progress) {
        // The progress bar takes an int, so very long ranges are capped at INT32_MAX.
        request.progress->setRange(0, static_cast<int>(std::min<std::int64_t>(pages, INT32_MAX)));
        request.progress->setValue(0);
    }

    SaveOutcome outcome = SaveOutcome::Saved;
    QString why;
    // On failure Create gives a null pointer with the cause in why, and the loop below does not
    // run.
    std::unique_ptr<platform::TiffStackFile> file =
        platform::TiffStackFile::Create(request.name, options, &why);
    if (!file)
        outcome = SaveOutcome::Failed;
    // The requested and bitmap sizes are both the output size, so pages have no black border;
    // reticle marks are on.
    const SaveFrameLook look{request.segment,     request.output,          request.output,
                             request.crossHairOn, request.crossHairColour, true};
    QImage bitmap;
    for (std::int64_t n = request.first, k = 0; file && n <= request.last; ++n, ++k) {
        const auto frame = static_cast<std::int32_t>(n);
        platform::BusyCursor busy;
        // k counts pages from zero, so the bar shows pages written rather than frame numbers.
        SetSaveProgress(request.progress, k + 1);
        LogSave("Loop : ", frame);
        LogFrameBuffers(segment, frame, "First Current Buffer : ");
        if (!RenderSaveFrame(form, cam, bitmap, frame, look)) {
            why =
                QStringLiteral("frame %1 could not be rendered from the frame grabber.").arg(frame);
            outcome = SaveOutcome::Failed;
            break;
        }
        // For eight-bit mono cameras, a grey conversion of the rendered colour frame is written.
        if (!file->WritePage(cam.EightBitMono ? GreyImageOf(bitmap) : bitmap)) {
            why = file->failureText();
            outcome = SaveOutcome::Failed;
            break;
        }
        if (request.preview)
            request.preview->setPicture(bitmap);
        // Cancel is checked after the page is written, so the current frame is finished; a
        // cancelled stack is still discarded below.
        if (cam.SaveCancel) {
            LogSave("Save Cancelled");
            outcome = SaveOutcome::Cancelled;
            break;
        }
    }
    // Close runs only when every page was written; a null file has already set the outcome to
    // Failed, so it is not dereferenced here.
    if (outcome == SaveOutcome::Saved && !file->Close()) {
        why = file->failureText();
        outcome = SaveOutcome::Failed;
    }
    if (file && outcome != SaveOutcome::Saved)
        file->Discard();
    platform::ProcessEvents();
    SetSaveProgress(request.progress, 0);

    if (outcome != SaveOutcome::Saved) {
        removeCompanions(request.name);
        if (outcome == SaveOutcome::Failed)
            showStackFailure(&form, request.name, why, file != nullptr);
        return outcome;
    }
    const QString tablePath = FrameTablePathFor(request.name);
    // A frame table that cannot be written is reported, but the stack still counts as saved.
    if (!WriteFrameTable(
            tablePath, FrameTableLines(*segment, request.first, request.last, cam.FrameRate), &why))
        platform::ShowError(QStringLiteral("The TIFF stack was saved, but its frame table \"%1\" "
                                           "could not be written: %2")
                                .arg(QFileInfo(tablePath).fileName(), why),
                            &form);
    WriteInfoTextBesideSave(InfoTextPathFor(request.name),
                            SingleSaveInfoLines(CameraInfoOf(cam, request.segment), request.segment,
                                                request.first, request.last, cam.Comment),
                            QStringLiteral("The TIFF stack"), &form);
    return SaveOutcome::Saved;
}

}  // namespace saveout
