/*
 * Pure helpers for the playback timer: the next frame and stop flag of one tick, and a step that
 * grows when ticks overrun their interval.
 */
#include "VideoPlayback.h"

#include <algorithm>
#include <cmath>

namespace saveout {

VideoTick NextVideoFrame(std::int32_t current, std::int32_t step, bool backwards, bool loop,
                         std::int32_t firstFrame, std::int32_t endFrame, std::int32_t subBeg,
                         std::int32_t subEnd) {
    VideoTick t;
    // Held in 64 bits so current plus step cannot overflow before clamping.
    std::int64_t n = current;
    if (backwards) {
        n -= step;
        if (n <= firstFrame) {
            t.stop = true;
            n = firstFrame;
        }
    } else {
        n += step;
        if (n >= endFrame) {
            t.stop = true;
            n = endFrame;
        }
    }
    if (loop) {
        if (backwards && subBeg >= n)
            n = subEnd;
        else if (!backwards && n >= subEnd)
            n = subBeg;
        t.stop = false;
    } else if (n > subEnd) {
        n = subEnd;
        t.stop = true;
    }
    t.frame = static_cast<std::int32_t>(n);
    return t;
}

std::int32_t VideoStepAfterTick(std::int32_t step, bool lock, std::int64_t elapsedMs,
                                int intervalMs) {
    if (!lock || intervalMs <= 0 || step <= 0)
        return step;
    if (intervalMs / step >= elapsedMs)
        return step;
    // Example: with an interval of 40 ms, step 1 and a 100 ms tick, 40 / 1 < 100, so the step
    // becomes round(2.5) = 3, capped at 2^20.
    const auto grown = std::llround(double(elapsedMs) / intervalMs);
    return static_cast<std::int32_t>(std::clamp<long long>(grown, 1, 1 << 20));
}

}  // namespace saveout
