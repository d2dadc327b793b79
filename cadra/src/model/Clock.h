// Milliseconds since system start and blocking pauses, replaceable in tests.
#pragma once

#include <cstdint>

namespace cadra {

class Clock {
  public:
    virtual ~Clock() = default;
    // Wraps around like a 32-bit tick counter; take differences unsigned.
    virtual std::uint32_t nowMs() = 0;
    virtual void sleepMs(std::uint32_t ms) = 0;
};

// The monotonic system clock and a real sleep.
Clock &SystemClock();

}  // namespace cadra
