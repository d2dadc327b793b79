/*
 * Supplies the one shared real clock, built on steady_clock and a thread sleep.
 */
#include "model/Clock.h"

#include <chrono>
#include <thread>

namespace cadra {

namespace {

class MonotonicClock : public Clock {
  public:
    std::uint32_t nowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // Keeps the low 32 bits, so the value wraps about every 49.7 days.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void sleepMs(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

}  // namespace

Clock &SystemClock() {
    static MonotonicClock clock;
    return clock;
}

}  // namespace cadra
