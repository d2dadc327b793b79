// With "Lock" on, playback keeps to the chosen rate in frames per second of
// wall-clock time. Each tick advances by the frames that fell due since the
// previous tick, at least one: slow ticks are made up by skipping frames,
// and once the ticks keep up again the step falls back to one. Counting from
// a start time, rather than raising the step by one after every slow tick
// and never lowering it, keeps a single slow tick (a repaint of a large
// window, another program busy for a moment) from making the rest of the
// playback run faster than the rate.
#pragma once

#include <cstdint>

namespace playback {

class LockedPace {
  public:
    // Forgets the count: the next tick starts it and advances one frame.
    void Reset() { started_ = false; }

    // Frames the tick starting at nowMs (a monotonic clock) advances at
    // rate frames per second (0 or less counts as 1). Playback more than a
    // second behind (a modal dialog, a stopped program) starts counting
    // afresh instead of jumping ahead.
    int StepAt(std::int64_t nowMs, int rate);

  private:
    bool started_ = false;
    std::int64_t startMs_ = 0;
    std::int64_t passed_ = 0;  // frames advanced since startMs_, the first included
};

}  // namespace playback
