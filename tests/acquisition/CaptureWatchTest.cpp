// When a board's ring capture counts as stopped: its captured buffer stays
// put for four frame periods (at least 100 ms), judged only over looks close
// enough together that the ring cannot have come round to the same buffer.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/CaptureWatch.h"

namespace {

using acquisition::CaptureProgress;

struct Look {
    std::int64_t ms;
    int buffer;
};

struct StallCase {
    const char *name;
    double periodMs;
    int ring;
    std::vector<Look> looks;  // after a start at 0 ms on buffer 1
    bool stalled;             // what the last look says
};

class CaptureStall : public ::testing::TestWithParam<StallCase> {};

TEST_P(CaptureStall, IsFoundOnlyWhenTheBufferSurelyStoppedMoving) {
    const StallCase &c = GetParam();
    CaptureProgress p(c.periodMs, c.ring);
    p.Start(1, 0);
    bool stalled = false;
    for (const Look &l : c.looks)
        stalled = p.Stalled(l.buffer, l.ms);
    EXPECT_EQ(stalled, c.stalled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureStall,
    ::testing::Values(
        // 500 frames a second, a ring of 1000: 100 ms without a new buffer.
        StallCase{"MovingBoard", 2, 1000, {{20, 9}, {40, 19}, {60, 29}}, false},
        StallCase{"StoppedFor100ms", 2, 1000, {{20, 9}, {40, 9}, {80, 9}, {120, 9}}, true},
        StallCase{"StoppedFor99ms", 2, 1000, {{20, 9}, {60, 9}, {100, 9}, {119, 9}}, false},
        StallCase{"MovesAgain", 2, 1000, {{20, 9}, {80, 9}, {140, 10}}, false},
        // 60 frames a second: four periods are 67 ms, so 100 ms still rules.
        StallCase{"SlowRateStopped", 1000.0 / 60, 1000, {{50, 1}, {101, 1}}, true},
        // 10 frames a second: four periods, 400 ms.
        StallCase{"VerySlowRateWaitsFourFrames", 100, 1000, {{200, 1}, {390, 1}}, false},
        StallCase{"VerySlowRateStopped", 100, 1000, {{200, 1}, {400, 1}}, true},
        // A ring of 40 frames at 500 a second comes round every 80 ms: looks
        // 50 ms apart prove nothing, each starts the count afresh.
        StallCase{"LooksTooFarApartForTheRing", 2, 40, {{50, 1}, {100, 1}, {150, 1}}, false},
        StallCase{"CloseLooksOnASmallRing", 2, 40, {{30, 1}, {60, 1}, {90, 1}, {105, 1}}, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
