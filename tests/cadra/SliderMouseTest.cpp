// The bar under real mouse events: sub-range mark drags, clicks on the bar,
// page steps, thumb drags, and what the host hears of them.
#include "WidgetFixture.h"

namespace {

using cadratest::Events;

// The shared on-screen control fixture, under this suite's own name.
class CadraSliderMouse : public cadratest::ControlOnScreen {};

// At the range start, a press inside the begin mark's picture selects the end mark for dragging.
// While the mouse is held, only the trackbar's selection moves; the control's value changes at
// release, and the event arrives only after settle.
TEST_F(CadraSliderMouse, PressOnTheBeginMarkOfAPairAtTheStartDragsTheEnd) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(0, 0);
    // Drops whatever the setup calls produced, so only the drag's events are compared.
    sink.take();
    press({px(0) - 3, kMarkY});
    EXPECT_EQ(bar->dragMode(), cadra::HitSubEnd);
    moveHeld({px(40), kMarkY});
    EXPECT_EQ(bar->trackbar().selStart, 0);
    EXPECT_EQ(bar->trackbar().selEnd, 40);
    // During the drag only the bar's selection moves.
    EXPECT_EQ(ctrl->GetSubEndFrame(), 0);
    release({px(40), kMarkY});
    EXPECT_EQ(ctrl->GetSubEndFrame(), 40);
    EXPECT_EQ(sink.take(), Events{});  // reported once the release is done
    settle();
    EXPECT_EQ(sink.take(), Events{"ChangeSubEndFrame(40)"});
}

// The begin mark is held between the range start and the end mark: pulled right to 90 it stops at
// 60, and pulled to pixel 0 it stops at 0.
TEST_F(CadraSliderMouse, BeginMarkStopsAtTheEndMarkAndAtTheRangeStart) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(20, 60);
    press({px(20) - 3, kMarkY});
    EXPECT_EQ(bar->dragMode(), cadra::HitSubBegin);
    moveHeld({px(90), kMarkY});
    EXPECT_EQ(bar->trackbar().selStart, 60);
    moveHeld({0, kMarkY});
    EXPECT_EQ(bar->trackbar().selStart, 0);
    moveHeld({px(10), kMarkY});
    release({px(10), kMarkY});
    settle();
    EXPECT_EQ(ctrl->GetSubBegFrame(), 10);
    EXPECT_EQ(ctrl->GetSubEndFrame(), 60);
    EXPECT_EQ(sink.take(), Events{"ChangeSubBegFrame(10)"});
}

// On -50..50, trackbar positions run 0..100, so selEnd 30 is frame -20 (the begin mark) and 100 is
// frame 50, the range end.
TEST_F(CadraSliderMouse, EndMarkStopsAtTheBeginMarkAndAtTheRangeEnd) {
    ctrl->SetFrameRange(-50, 50);
    ctrl->SetSubRange(-20, 20);
    press({px(70) + 3, kMarkY});
    EXPECT_EQ(bar->dragMode(), cadra::HitSubEnd);
    moveHeld({px(5), kMarkY});
    EXPECT_EQ(bar->trackbar().selEnd, 30);
    moveHeld({kWidth, kMarkY});
    EXPECT_EQ(bar->trackbar().selEnd, 100);
    release({kWidth, kMarkY});
    settle();
    EXPECT_EQ(ctrl->GetSubEndFrame(), 50);
    EXPECT_EQ(sink.take(), Events{"ChangeSubEndFrame(50)"});
}

// A click on the bar reports its one ChangeFrame on the press itself; the release and settle add
// nothing.
TEST_F(CadraSliderMouse, ClickOnTheBarJumpsTheThumbWithOneChangeFrame) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(0, 100);
    ctrl->SetCurrent(50);
    press({px(20), kBarY});
    EXPECT_EQ(sink.take(), Events{"ChangeFrame(20)"});
    EXPECT_EQ(ctrl->GetCurrentFrame(), 20);
    EXPECT_EQ(bar->trackbar().pos, 20);
    release({px(20), kBarY});
    settle();
    EXPECT_EQ(sink.take(), Events{});
}

// Position 30 on -100..0 is frame -70, the same click the module test makes through the component
// interfaces.
TEST_F(CadraSliderMouse, ClickOnTheBarOnANegativeRange) {
    ctrl->SetFrameRange(-100, 0);
    ctrl->SetSubRange(-100, 0);
    press({px(30), kBarY});
    release({px(30), kBarY});
    EXPECT_EQ(sink.take(), Events{"ChangeFrame(-70)"});
}

// Shrinking the range cuts the sub-range end from 150 to 100 with no event. The cut value is
// reported at the next click, after that click's ChangeFrame.
TEST_F(CadraSliderMouse, ClickReportsASubRangeThatTheRangeClamped) {
    ctrl->SetFrameRange(0, 200);
    ctrl->SetSubRange(20, 150);
    ctrl->SetFrameRange(0, 100);
    EXPECT_EQ(ctrl->GetSubEndFrame(), 100);
    EXPECT_EQ(sink.take(), Events{});
    press({px(10), kBarY});
    release({px(10), kBarY});
    settle();
    EXPECT_EQ(sink.take(), (Events{"ChangeFrame(10)", "ChangeSubEndFrame(100)"}));
}

// With page size 20, the press steps from 50 toward x = px(95), giving 70. Both the step and the
// end of tracking report 70.
TEST_F(CadraSliderMouse, ClickBelowTheThumbBandPageSteps) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(0, 100);
    ctrl->SetCurrent(50);
    ctrl->SetPageSize(20);
    press({px(95), 30});
    EXPECT_EQ(ctrl->GetCurrentFrame(), 70);
    release({px(95), 30});
    settle();
    // The step, then the end of tracking.
    EXPECT_EQ(sink.take(), (Events{"ChangeFrame(70)", "ChangeFrame(70)"}));
}

// The same thinning as for trackbar notifications: 10 and 20 are reported during the drag, and the
// release reports the final 25.
TEST_F(CadraSliderMouse, ThumbDragIsThinnedByPageSizeAndEndsWithTheFinalFrame) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(0, 100);
    ctrl->SetPageSize(10);
    press({px(0), kBarY});
    EXPECT_EQ(bar->dragMode(), cadra::HitThumb);
    for (int f = 1; f <= 25; ++f)
        moveHeld({px(f), kBarY});
    EXPECT_EQ(sink.take(), (Events{"ChangeFrame(10)", "ChangeFrame(20)"}));
    release({px(25), kBarY});
    settle();
    EXPECT_EQ(sink.take(), Events{"ChangeFrame(25)"});
    EXPECT_EQ(ctrl->GetCurrentFrame(), 25);
}

// Dragging far past the right edge leaves the frame at the range maximum.
TEST_F(CadraSliderMouse, ThumbDragStaysInsideTheRange) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(0, 100);
    ctrl->SetCurrent(90);
    press({px(90), kBarY});
    moveHeld({kWidth + 200, kBarY});
    release({kWidth + 200, kBarY});
    EXPECT_EQ(ctrl->GetCurrentFrame(), 100);
}

// Disabling the slider disables the bar widget, so the clicks move nothing and report nothing.
TEST_F(CadraSliderMouse, DisabledSliderTakesNoClicks) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSliderEnable(cadra::kFalse);
    EXPECT_FALSE(bar->isEnabled());
    press({px(20), kBarY});
    release({px(20), kBarY});
    settle();
    EXPECT_EQ(sink.take(), Events{});
    EXPECT_EQ(ctrl->GetCurrentFrame(), 0);
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    std::int32_t frame;
    size_t events;  // a line step is thinned out by the page size; the end is always reported
};

class CadraSliderKeys : public cadratest::ControlOnScreen,
                        public testing::WithParamInterface<KeyCase> {};

// With page size 25, an arrow key moves one frame, which is thinned out, so only the end of
// tracking reports. Page keys move 25 and Home and End jump to the range ends; each of these
// reports the step and then the end.
TEST_P(CadraSliderKeys, StepTheThumbAndEndTracking) {
    ctrl->SetFrameRange(-100, 100);
    ctrl->SetPageSize(25);
    ctrl->SetCurrent(0);
    sink.take();
    QTest::keyClick(bar, GetParam().key);
    const std::string frame = "ChangeFrame(" + std::to_string(GetParam().frame) + ")";
    // Builds `events` copies of the same text, since the step and the end of tracking report the
    // same frame.
    EXPECT_EQ(sink.take(), Events(GetParam().events, frame));
    EXPECT_EQ(ctrl->GetCurrentFrame(), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Table, CadraSliderKeys,
                         testing::Values(KeyCase{"Right", Qt::Key_Right, 1, 1},
                                         KeyCase{"Down", Qt::Key_Down, 1, 1},
                                         KeyCase{"Left", Qt::Key_Left, -1, 1},
                                         KeyCase{"PageDown", Qt::Key_PageDown, 25, 2},
                                         KeyCase{"PageUp", Qt::Key_PageUp, -25, 2},
                                         KeyCase{"Home", Qt::Key_Home, -100, 2},
                                         KeyCase{"End", Qt::Key_End, 100, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
