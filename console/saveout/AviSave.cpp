/*
 * Builds the AVI stream header and the compression options from an AviSaveRequest, opens the file
 * and its streams into an AviSaveContext, and closes or discards it at the end. OpenAviSave runs
 * first. It resets the context, stores the path, header and options, and records a create failure
 * instead of reporting it. CloseAviSave takes the file out of the context and drops the options.
 * It then shows one message built from the recorded create failure or the close result. A Discard
 * end drops the file without any message.
 */
#include "AviSave.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>

#include "AviTools.h"
#include "platform/FileFailure.h"
#include "platform/FourCC.h"
#include "platform/MessageBox.h"

namespace saveout {

namespace {

// A single-camera eight-bit mono save uses the DIB handler and ignores request.handler. Every
// other save uses the chosen handler.
std::uint32_t streamHandler(const AviSaveRequest &request) {
    if (request.kind == AviSaveKind::SingleCamera && request.eightBitMono)
        return platform::kFourCCDib;
    return request.handler;
}

}  // namespace

platform::AviStreamInfo AviSaveStreamHeader(const AviSaveRequest &request) {
    platform::AviStreamInfo h;
    h.fccType = platform::kFourCCVids;
    h.fccHandler = streamHandler(request);
    h.dwScale = 1;
    // Fixed at 25 frames per second (dwRate / dwScale), whatever the camera recorded at.
    h.dwRate = 25;
    // Every frame of the range, both ends included.
    const long long frames = static_cast<long long>(request.last) - request.first + 1;
    // Computed in long long, so extreme ends cannot overflow. last < first gives 0; for example,
    // first 10 and last 19 gives 10 frames.
    h.dwLength = frames > 0 ? static_cast<std::uint32_t>(frames) : 0;
    // Three bytes per pixel, negative sizes counted as 0, capped at UINT32_MAX. For example,
    // 640x480 gives 921600.
    const std::uint64_t bytes = std::uint64_t(std::max(0, request.frameSize.width())) *
                                std::uint64_t(std::max(0, request.frameSize.height())) * 3;
    h.dwSuggestedBufferSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
    // Only single-camera saves carry the quality in the header.
    h.dwQuality = request.kind == AviSaveKind::SingleCamera ? request.quality : 0;
    h.rcFrame.right = request.frameSize.width();
    h.rcFrame.bottom = request.frameSize.height();
    return h;
}

platform::AviCompressOptions AviSaveCompressOptions(const AviSaveRequest &request) {
    platform::AviCompressOptions o;
    o.fccType = platform::kFourCCDib;
    o.fccHandler = streamHandler(request);
    o.dwQuality = request.quality;
    o.dwFlags = platform::AVICOMPRESSF_VALID;
    return o;
}

void OpenAviSave(platform::AviSaveContext &context, const AviSaveRequest &request) {
    const bool single = request.kind == AviSaveKind::SingleCamera;
    // Emptied first, so nothing from an earlier save stays in the context.
    context = {};
    context.path = request.path;
    context.header = AviSaveStreamHeader(request);
    context.options =
        std::make_unique<platform::AviCompressOptions>(AviSaveCompressOptions(request));
    // A file that cannot be created is told once, with its cause, when the
    // save ends; the steps that need the file are not tried.
    context.createFailure =
        platform::AviFile::Create(request.path, context.file, &context.createError);
    platform::AviFile *file = context.file.get();
    if (!file)
        return;

    const platform::AviResult created = file->CreateStream(context.header);
    ShowAviError(single ? "Create" : "create", created);
    if (created != platform::AVIERR_OK)
        return;  // no stream for a compressor to work on
    const platform::AviResult compressed = file->MakeCompressedStream(*context.options);
    // Only single-camera saves get a message for the compressed stream.
    if (single)
        ShowAviError("Create Compressed :", compressed);
}

namespace {

QString fileNameOf(const QString &path) {
    return QFileInfo(path).fileName();
}

}  // namespace

AviSaveOutcome CloseAviSave(platform::AviSaveContext &context, AviSaveEnd end, QWidget *parent) {
    // The context stops owning the file on every path. The file is destroyed when the function
    // returns.
    std::unique_ptr<platform::AviFile> file = std::move(context.file);
    context.options.reset();
    if (end == AviSaveEnd::Discard) {
        if (file)
            file->Discard();
        return AviSaveOutcome::Discarded;
    }
    if (!file) {
        // The cause, in order: the system error code, then the recorded create result, then a
        // generic open failure.
        const QString why =
            context.createError != 0
                ? platform::FileFailureCause(context.createError)
                : AviErrorText(QStringLiteral("open"), context.createFailure != platform::AVIERR_OK
                                                           ? context.createFailure
                                                           : platform::AVIERR_FILEOPEN);
        platform::ShowError(
            QStringLiteral("The video \"%1\" could not be saved: %2.\nNothing was saved.")
                .arg(fileNameOf(context.path), why),
            parent);
        return AviSaveOutcome::Failed;
    }
    const platform::AviResult result = file->Close();
    if (result == platform::AVIERR_OK)
        return AviSaveOutcome::Saved;
    // The system error comes first, then the file's own text, then a generic text. A trailing '.'
    // is dropped because the message adds its own.
    QString why = file->systemError() != 0 ? platform::FileFailureCause(file->systemError())
                                           : file->failureText();
    if (why.isEmpty())
        why = AviErrorText("Error", result);
    if (why.endsWith(u'.'))
        why.chop(1);
    platform::ShowError(QStringLiteral("The video \"%1\" could not be saved: %2.\nThe incomplete "
                                       "file has been deleted; nothing was saved.")
                            .arg(fileNameOf(file->path()), why),
                        parent);
    return AviSaveOutcome::Failed;
}

}  // namespace saveout
