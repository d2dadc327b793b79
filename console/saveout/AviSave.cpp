#include "AviSave.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>

#include "AviTools.h"
#include "platform/FourCC.h"
#include "platform/MessageBox.h"

namespace saveout {

namespace {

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
    h.dwRate = 25;
    // Every frame of the range, both ends included.
    const long long frames = static_cast<long long>(request.last) - request.first + 1;
    h.dwLength = frames > 0 ? static_cast<std::uint32_t>(frames) : 0;
    const std::uint64_t bytes = std::uint64_t(std::max(0, request.frameSize.width())) *
                                std::uint64_t(std::max(0, request.frameSize.height())) * 3;
    h.dwSuggestedBufferSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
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
    context = {};
    ShowAviError("open", platform::AviFile::Create(request.path, context.file));
    platform::AviFile *file = context.file.get();

    context.header = AviSaveStreamHeader(request);
    const platform::AviResult created =
        file ? file->CreateStream(context.header) : platform::AVIERR_BADHANDLE;
    ShowAviError(single ? "Create" : "create", created);

    context.options =
        std::make_unique<platform::AviCompressOptions>(AviSaveCompressOptions(request));
    const platform::AviResult compressed =
        file ? file->MakeCompressedStream(*context.options) : platform::AVIERR_BADHANDLE;
    if (single)
        ShowAviError("Create Compressed :", compressed);
}

AviSaveOutcome CloseAviSave(platform::AviSaveContext &context, AviSaveEnd end, QWidget *parent) {
    std::unique_ptr<platform::AviFile> file = std::move(context.file);
    context.options.reset();
    if (end == AviSaveEnd::Discard) {
        if (file)
            file->Discard();
        return AviSaveOutcome::Discarded;
    }
    if (!file) {
        platform::ShowError("The video file could not be created, so nothing was saved.", parent);
        return AviSaveOutcome::Failed;
    }
    const platform::AviResult result = file->Close();
    if (result == platform::AVIERR_OK)
        return AviSaveOutcome::Saved;
    QString why = file->failureText();
    if (why.isEmpty())
        why = AviErrorText("Error", result);
    platform::ShowError(QString("The video \"%1\" could not be saved: %2\nThe incomplete file "
                                "has been deleted.")
                            .arg(QFileInfo(file->path()).fileName(), why),
                        parent);
    return AviSaveOutcome::Failed;
}

}  // namespace saveout
