// The arithmetic of one tick of a video's playback timer: where the video
// goes next, and how the step grows when fetching frames falls behind.
#pragma once

#include <cstdint>

namespace saveout {

struct VideoTick {
    std::int32_t frame = 0;
    bool stop = false;  // the timer stops (the end of the video or of the marks)
};

// One tick from `current` by `step` frames. Backwards, reaching the first
// frame stops there; forwards, reaching the end frame (last + 1) stops
// there. With loop the marked range wraps (backwards at or below its
// begin to its end, forwards at or beyond its end to its begin) and play
// goes on; without loop a frame beyond the marked range's end stops at it.
VideoTick NextVideoFrame(std::int32_t current, std::int32_t step, bool backwards, bool loop,
                         std::int32_t firstFrame, std::int32_t endFrame, std::int32_t subBeg,
                         std::int32_t subEnd);

// The step after a tick that took elapsedMs: with lock, when
// interval div step is below elapsedMs, round(elapsedMs / interval), at
// least 1; otherwise the step as it was.
std::int32_t VideoStepAfterTick(std::int32_t step, bool lock, std::int64_t elapsedMs,
                                int intervalMs);

}  // namespace saveout
