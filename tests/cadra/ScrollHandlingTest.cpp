// How trackbar notifications become ChangeFrame events: thinning by page
// size, sampling time, the pause at thumb release and the final report.
#include <gtest/gtest.h>

#include "ModelFixtures.h"

namespace {

using cadra::ScrollCode;
using cadratest::Events;

// Range -100..899 gives trackbar positions 0..999, so frame f sits at position f + 100; for
// example, frame 5 is position 105.
class CadraScrollHandling : public testing::Test {
  protected:
    void SetUp() override {
        model.setEvents(&recorder);
        model.windowCreated(&window);
        model.setFrameRange(-100, 899);
    }
    // The trackbar moved to user frame `frame`, then notified `code`.
    void scroll(std::int32_t frame, int code) {
        window.state.setPos(frame + 100);
        model.onScroll(code);
    }

    cadratest::ManualClock clock;
    // clock is declared before model, so it already exists when the model is constructed with it.
    cadra::CadraModel model{clock};
    cadratest::StateOnlyWindow window;
    cadratest::EventRecorder recorder;
};

// The repeated step to frame 2 is not a change and reports nothing; the third event comes from
// TB_ENDTRACK.
TEST_F(CadraScrollHandling, WithoutPageSizeEveryChangeFires) {
    scroll(1, cadra::TB_LINEDOWN);
    scroll(2, cadra::TB_LINEDOWN);
    scroll(2, cadra::TB_LINEDOWN);
    scroll(2, cadra::TB_ENDTRACK);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(1)", "ChangeFrame(2)", "ChangeFrame(2)"}));
}

// With page size 10, thumb tracking reports only frames at least 10 from the last one reported: 10
// and 20, but not 25, which is only 5 past 20. TB_THUMBPOSITION adds nothing, and TB_ENDTRACK
// reports the final 25.
TEST_F(CadraScrollHandling, PageSizeThinsADragAndTheEndIsReported) {
    model.setPageSize(10);
    for (int f = 1; f <= 25; ++f)
        scroll(f, cadra::TB_THUMBTRACK);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(10)", "ChangeFrame(20)"}));
    scroll(25, cadra::TB_THUMBPOSITION);
    EXPECT_EQ(recorder.take(), Events{});
    scroll(25, cadra::TB_ENDTRACK);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(25)"}));
}

TEST_F(CadraScrollHandling, PageSizeLetsBigJumpsThrough) {
    model.setPageSize(10);
    scroll(3, cadra::TB_THUMBTRACK);
    scroll(40, cadra::TB_THUMBTRACK);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(40)"}));
}

// TB_TOP and TB_BOTTOM ignore where the trackbar was (positions 600 and 100) and move both the
// model frame and the trackbar position to the range ends.
TEST_F(CadraScrollHandling, TopAndBottomGoToTheRangeEnds) {
    scroll(500, cadra::TB_TOP);
    EXPECT_EQ(model.currentFrame(), -100);
    EXPECT_EQ(window.state.pos, 0);
    scroll(0, cadra::TB_BOTTOM);
    EXPECT_EQ(model.currentFrame(), 899);
    EXPECT_EQ(window.state.pos, 999);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(-100)", "ChangeFrame(899)"}));
}

// Time is measured from the last handled step, not the last one seen: frames 6 and 7 arrive 40 and
// 90 ms after frame 5 and are dropped. Thumb tracking never sleeps.
TEST_F(CadraScrollHandling, ThumbTrackWithinTheSamplingTimeFiresNothing) {
    model.setSamplingTime(100);
    clock.now += 100;
    scroll(5, cadra::TB_THUMBTRACK);  // 100 ms after the last handled step
    clock.now += 40;
    scroll(6, cadra::TB_THUMBTRACK);  // 40 ms: skipped
    clock.now += 50;
    scroll(7, cadra::TB_THUMBTRACK);  // 90 ms: skipped
    clock.now += 10;
    scroll(8, cadra::TB_THUMBTRACK);  // 100 ms
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(5)", "ChangeFrame(8)"}));
    EXPECT_TRUE(clock.sleeps.empty());
    // The position still follows every step.
    EXPECT_EQ(model.currentFrame(), 8);
}

// A skipped frame reached again after the sampling time is reported, although the model's frame
// was already 6.
TEST_F(CadraScrollHandling, ASkippedPositionIsReportedWhenItComesAgain) {
    model.setSamplingTime(100);
    clock.now += 100;
    scroll(5, cadra::TB_THUMBTRACK);
    clock.now += 10;
    scroll(6, cadra::TB_THUMBTRACK);  // skipped, but now the last seen position
    clock.now += 100;
    scroll(6, cadra::TB_THUMBTRACK);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(5)", "ChangeFrame(6)"}));
}

// Line steps wait instead of being dropped. The first step comes 200 ms after the clock's start of
// 1000 and waits nothing; the second comes 30 ms later and sleeps the remaining 70 ms.
TEST_F(CadraScrollHandling, LineStepsWaitForTheRestOfTheSamplingTime) {
    model.setSamplingTime(100);
    clock.now += 200;
    scroll(1, cadra::TB_LINEDOWN);
    EXPECT_TRUE(clock.sleeps.empty());
    clock.now += 30;
    scroll(2, cadra::TB_LINEDOWN);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint32_t>{70});
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(1)", "ChangeFrame(2)"}));
}

TEST_F(CadraScrollHandling, ThumbReleasePausesForLBtnUpInterval) {
    model.setLBtnUpInterval(25);
    scroll(3, cadra::TB_THUMBPOSITION);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint32_t>{25});
}

// The difference is taken in unsigned 32 bits, so 0x10 - 0xFFFFFFF0 wraps to 32, leaving 100 - 32
// = 68 ms to sleep.
TEST_F(CadraScrollHandling, TickDifferencesWrapAround) {
    model.setSamplingTime(100);
    clock.now = 0xFFFFFFF0u;
    scroll(1, cadra::TB_LINEDOWN);  // long after construction: no wait
    clock.now = 0x00000010u;        // 32 ms later across the wrap
    scroll(2, cadra::TB_LINEDOWN);
    EXPECT_EQ(clock.sleeps.back(), 68u);
}

// With page size 50, the thumb step to 1 is thinned out; each TB_ENDTRACK still reports, even when
// the frame is unchanged.
TEST_F(CadraScrollHandling, EndOfTrackingAlwaysFires) {
    model.setPageSize(50);
    scroll(1, cadra::TB_THUMBTRACK);
    scroll(1, cadra::TB_ENDTRACK);
    scroll(1, cadra::TB_ENDTRACK);
    EXPECT_EQ(recorder.take(), (Events{"ChangeFrame(1)", "ChangeFrame(1)"}));
}

}  // namespace
