// Pauses and the busy cursor. Tests scale every pause down through
// SetPauseScale instead of editing call sites.
#pragma once

#include <cstdint>

namespace platform {

// Blocks the calling thread for ms milliseconds times the pause scale,
// without processing window events (as the console's pauses always did).
void Pause(int ms);
// 1.0 by default; 0 makes every pause return at once.
void SetPauseScale(double scale);
double PauseScale();

// Milliseconds on a monotonic clock, counted from the first call: timing
// that a change of the wall clock must not upset (playback, arming).
std::int64_t MonotonicMs();

// Lets pending window events run once.
void ProcessEvents();

// Shows the busy cursor for its lifetime.
class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

}  // namespace platform
