/*
 * Counts the frames that fell due since a start time and returns how many the current tick must
 * advance.
 */
#include "playback/LockedPace.h"

#include <algorithm>

#include "playback/PlaybackArithmetic.h"

namespace playback {

int LockedPace::StepAt(std::int64_t nowMs, int rate) {
    rate = EffectivePlayRate(rate);
    std::int64_t frameMs = 0;  // elapsed ms x rate
    if (started_ && nowMs >= startMs_ &&
        !__builtin_mul_overflow(nowMs - startMs_, rate, &frameMs)) {
        // The first frame counts as due at the start. At rate 25, 130 ms in gives 3250 / 1000 + 1
        // = 4; with 2 already passed, the step is 2.
        const std::int64_t due = frameMs / 1000 + 1;
        const std::int64_t owed = due - passed_;
        // More than a second behind, a clock going back or an overflowing product all start the
        // count afresh.
        if (owed <= rate) {
            const std::int64_t step = std::max<std::int64_t>(owed, 1);
            passed_ += step;
            return static_cast<int>(step);
        }
    }
    started_ = true;
    startMs_ = nowMs;
    passed_ = 1;
    return 1;
}

}  // namespace playback
