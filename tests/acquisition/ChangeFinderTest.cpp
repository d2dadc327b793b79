// Where the image trigger's watch finds a change, on made-up regions of 100
// pixels at level 20 and 5 % (5 pixels): a lit patch that switches on (a
// step) and a ball of 10 pixels that slides one pixel a buffer (2 pixels
// change from one buffer to the next, many across a gap), followed buffer by
// buffer and across the gaps of a watch that fell behind.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "acquisition/ChangeDetector.h"
#include "acquisition/ChangeFinder.h"

namespace {

using acquisition::ChangeDetector;
using acquisition::ChangeFinder;
using Frame = std::vector<std::uint8_t>;

constexpr int kPixels = 100;

// A scene: the patch (pixels 60..79) lit in [litFrom, litUntil), a one-frame
// glint (pixels 0..9) at `glint`, and the ball's left end at pixel
// ballAt + t (it slides in from the left and out on the right).
struct Scene {
    int litFrom = -1, litUntil = 1 << 20;
    int glint = -1;
    bool ball = false;
    int ballAt = 0;

    Frame at(int t) const {
        Frame f(kPixels, 50);
        if (litFrom >= 0 && t >= litFrom && t < litUntil)
            for (int i = 60; i < 80; ++i)
                f[i] = 255;
        if (t == glint)
            for (int i = 0; i < 10; ++i)
                f[i] = 200;
        for (int i = 0; ball && i < 10; ++i)
            if (const int x = ballAt + t + i; x >= 0 && x < kPixels)
                f[x] = 120;
        return f;
    }
};

// After comparing buffer `after`, the watch fell behind: the ring keeps the
// buffers from oldest to newest.
struct Gap {
    int after, oldest, newest;
};

struct Case {
    const char *name;
    Scene scene;
    std::vector<Gap> gaps;
    std::optional<ChangeFinder::Finding> expected;
};

// Follows the scene from buffer 10 (history from buffer 0) to buffer 150.
std::optional<ChangeFinder::Finding> follow(const Case &c) {
    const ChangeDetector detector(kPixels, 20, 5);
    ChangeFinder finder(detector, 20);
    Frame reference = c.scene.at(10);
    finder.Begin(reference.data(), c.scene.at(0).data());
    size_t gap = 0;
    for (int t = 10; t < 150;) {
        if (gap < c.gaps.size() && c.gaps[gap].after == t) {
            const Gap &g = c.gaps[gap++];
            const Frame oldest = c.scene.at(g.oldest), newest = c.scene.at(g.newest);
            const auto judged =
                finder.AcrossGap(reference.data(), g.oldest - g.after, oldest.data(), g.oldest,
                                 newest.data(), g.newest, g.newest - g.oldest);
            if (judged.found)
                return judged.found;
            reference = judged.fromNewest ? newest : oldest;
            t = judged.fromNewest ? g.newest : g.oldest;
            continue;
        }
        const Frame next = c.scene.at(t + 1);
        if (auto f = finder.Next(reference.data(), next.data(), t + 1, t))
            return f;
        reference = next;
        ++t;
    }
    return std::nullopt;
}

std::optional<ChangeFinder::Finding> at(int buffer) {
    return ChangeFinder::Finding{buffer, false, buffer};
}
std::optional<ChangeFinder::Finding> lost(int buffer, int latest) {
    return ChangeFinder::Finding{buffer, true, latest};
}

const Scene kStill;
Scene lit(int from, int until = 1 << 20) {
    Scene s;
    s.litFrom = from;
    s.litUntil = until;
    return s;
}
Scene ball(int at) {
    Scene s;
    s.ball = true;
    s.ballAt = at;
    return s;
}
Scene with(Scene s, int glint) {
    s.glint = glint;
    return s;
}
Scene litAnd(Scene s, int from) {
    s.litFrom = from;
    return s;
}

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class FindsTheChange : public ::testing::TestWithParam<Case> {};

TEST_P(FindsTheChange, WhereTheBuffersShowIt) {
    const Case &c = GetParam();
    const auto found = follow(c);
    ASSERT_EQ(found.has_value(), c.expected.has_value())
        << (found ? "found at " + std::to_string(found->buffer) : std::string("not found"));
    if (!found)
        return;
    EXPECT_EQ(found->buffer, c.expected->buffer);
    EXPECT_EQ(found->lost, c.expected->lost);
    EXPECT_EQ(found->latest, c.expected->latest);
}

INSTANTIATE_TEST_SUITE_P(
    Watch, FindsTheChange,
    ::testing::Values(
        // Keeping up: frame-exact, and a slow change never adds up.
        Case{"StepBetweenBuffers", lit(40), {}, at(40)},
        Case{"StillScene", kStill, {{40, 60, 80}}, std::nullopt},
        Case{"SlowChange", ball(-5), {}, std::nullopt},
        // The scene changing slowly across a gap does not count: the region
        // was changing before it, or goes on changing after it.
        Case{"SlowChangeAcrossAGap", ball(-5), {{30, 60, 80}}, std::nullopt},
        Case{"ObjectLeftDuringTheGap", ball(40), {{40, 60, 80}}, std::nullopt},
        Case{"ObjectCameDuringTheGap", ball(-50), {{40, 60, 80}}, std::nullopt},
        // The history before the first buffer compared shows it was moving.
        Case{"ObjectLeftRightAtTheStart", ball(85), {{10, 60, 80}}, std::nullopt},
        // A lasting change whose start was lost: at the oldest kept buffer.
        Case{"StepWhoseStartWasLost", lit(50), {{40, 60, 80}}, lost(60, 80)},
        Case{"StepWhoseStartWasLostRightAtTheStart", lit(30), {{10, 60, 80}}, lost(60, 80)},
        // It ends in the ring: found when its end comes up.
        Case{"StepWhoseStartWasLostEndsInTheRing", lit(50, 70), {{40, 60, 80}}, lost(60, 69)},
        // Something else changes in the ring: found at that step.
        Case{"StepWhoseStartWasLostThenAGlint", with(lit(50), 80), {{40, 60, 80}}, lost(60, 79)},
        // Another gap while it waits: still showing on both sides.
        Case{"StepWhoseStartWasLostAcrossTwoGaps",
             with(lit(50), 80),
             {{40, 60, 80}, {70, 90, 110}},
             lost(90, 110)},
        // The ring kept fewer buffers than a stretch: the change waits
        // until the comparisons have covered one.
        Case{"StepWhoseStartWasLostTheRingKeptFew", lit(50), {{40, 75, 80}}, lost(75, 95)},
        Case{"ObjectCameTheRingKeptOne", ball(-50), {{40, 80, 80}}, std::nullopt},
        // After a gap that showed a change, the region must be seen still
        // for a stretch again before another gap can count.
        Case{"ObjectLeftSoonAfterAnEarlierGap",
             ball(40),
             {{20, 30, 32}, {32, 70, 90}},
             std::nullopt},
        Case{"TwoCatchUpsCloseTogetherWhileAnObjectMoves",
             ball(-50),
             {{40, 60, 80}, {62, 90, 90}},
             std::nullopt},
        // A gap that showed no change counts to the stretch: the ball left
        // during the first gap (not counted, the region was changing), a
        // quiet gap follows, then the light's start is lost.
        Case{"StepWhoseStartWasLostAfterAQuietGap",
             litAnd(ball(60), 90),
             {{20, 45, 47}, {50, 80, 82}, {85, 100, 120}},
             lost(100, 120)},
        // A ring that held still from the oldest kept buffer to the newest
        // goes on from the newest: what came and went between them is not
        // seen.
        Case{"FlashThatCameAndWentAmongTheKeptBuffers", lit(65, 70), {{40, 60, 80}}, std::nullopt},
        // A change that starts among the buffers still in the ring: exact.
        Case{"StepAfterTheGap", lit(65), {{40, 60, 80}}, at(65)},
        Case{"StepAfterTheGapWhileTheSceneMoves", litAnd(ball(-5), 65), {{40, 60, 80}}, at(65)},
        // Lost while the scene changes slowly in the region: cannot be told
        // from that change; a later step is found.
        Case{"StepWhoseStartWasLostWhileTheSceneMoves",
             litAnd(ball(-5), 50),
             {{40, 60, 80}},
             std::nullopt},
        Case{"SlowChangeAcrossAGapThenAStep", with(ball(-5), 100), {{30, 60, 80}}, at(100)}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
