/*
 * Runs the attempts of an AVI save and its close. WriteAviAttempts reopens the video with the
 * settings' current codec on each attempt and hands the frame loop to the caller's writeFrames.
 * AviWriteFailure decides, after a failed write, whether the file or the codec is at fault, and
 * only a codec fault lets another attempt be offered. CloseAfterAttempts maps the last attempt's
 * LoopEnd onto Finish or Discard.
 */
#include "AviSaveLoop.h"

#include <QProgressBar>
#include <algorithm>
#include <climits>

#include "CodecChoosers.h"
#include "platform/AviErrors.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "state/Settings.h"

namespace saveout {

void SetSaveProgress(QProgressBar *bar, std::int64_t value) {
    if (bar)
        bar->setValue(static_cast<int>(std::min<std::int64_t>(value, INT_MAX)));
}

LoopEnd AviWriteFailure(const platform::AviSaveContext &context) {
    // Running out of memory is grouped with the file's own failures, so it too ends the save
    // without another codec being offered.
    if (!context.file || context.file->systemError() != 0 ||
        platform::IsAviFileError(context.file->failure()) ||
        context.file->failure() == platform::AVIERR_MEMORY)
        return LoopEnd::FileFailed;
    return LoopEnd::CodecRefused;
}

LoopEnd WriteAviAttempts(QWidget *owner, platform::AviSaveContext &context, AviSaveRequest avi,
                         QProgressBar *progress, const QString &refusedText,
                         const std::function<LoopEnd()> &writeFrames) {
    // Computed in 64 bits so that last - first + 1 cannot overflow; first 10 and last 9 give 0.
    const std::int64_t frames = std::max<std::int64_t>(std::int64_t{avi.last} - avi.first + 1, 0);
    for (;;) {
        // Read anew on each pass because ChooseCodec, further down, changes Handler and Quality.
        const state::TLumoregistry &reg = state::Lumoreg();
        avi.handler = static_cast<std::uint32_t>(reg.Handler);
        avi.quality = reg.Quality;
        OpenAviSave(context, avi);
        if (!context.file)
            return LoopEnd::FileFailed;  // another codec would not mend that
        if (progress) {
            progress->setRange(0, static_cast<int>(std::min<std::int64_t>(frames, INT_MAX)));
            progress->setValue(0);
        }
        const LoopEnd end = writeFrames();
        if (end != LoopEnd::CodecRefused ||
            !platform::ConfirmOk(refusedText, owner, platform::MessageIcon::Error))
            return end;
        // Created anew with the codec the operator chooses now; the same
        // codec would only refuse again.
        CloseAviSave(context, AviSaveEnd::Discard, owner);
        ChooseCodec(owner);
    }
}

AviSaveOutcome CloseAfterAttempts(platform::AviSaveContext &context, LoopEnd end, QWidget *owner) {
    const bool finish = end == LoopEnd::AllWritten || end == LoopEnd::FileFailed;
    const AviSaveOutcome closed =
        CloseAviSave(context, finish ? AviSaveEnd::Finish : AviSaveEnd::Discard, owner);
    platform::ProcessEvents();
    return closed;
}

}  // namespace saveout
