// The frame loop of an AVI save that the operator may restart with another
// codec: a codec that refuses a frame ends the attempt, and after the
// operator confirms the refusal message the half-written video is discarded,
// a codec is chosen and the video is written again from its first frame.
// Shared by the single-camera and the combined save.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "AviSave.h"

class QProgressBar;
class QWidget;

namespace saveout {

// How the frame loop of one attempt ended.
enum class LoopEnd { AllWritten, Cancelled, CodecRefused, FileFailed, RenderFailed };

// A progress bar step; no bar, nothing to do.
void SetSaveProgress(QProgressBar *bar, std::int64_t value);

// A frame write failed: the codec's refusal, or the file's (disk full, write
// error, no file), which another codec would not mend.
LoopEnd AviWriteFailure(const platform::AviSaveContext &context);

// Opens avi (handler and quality taken from the settings for every
// attempt), sets the progress bar to 0 of avi's first..last frames and runs
// writeFrames, until an attempt ends otherwise than by a refused codec or
// the operator declines refusedText. The video stays open for the caller to
// close.
LoopEnd WriteAviAttempts(QWidget *owner, platform::AviSaveContext &context, AviSaveRequest avi,
                         QProgressBar *progress, const QString &refusedText,
                         const std::function<LoopEnd()> &writeFrames);

// Closes the video after the last attempt: only a video whose every frame
// was handed over is finished (a file that failed is finished so that it can
// say why as it is deleted); the rest is discarded. Events run afterwards.
AviSaveOutcome CloseAfterAttempts(platform::AviSaveContext &context, LoopEnd end, QWidget *owner);

}  // namespace saveout
