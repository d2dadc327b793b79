/*
 * Checks the model behind the frame slider. It covers how frames map onto trackbar positions, how
 * ranges, sub-ranges and triggers are corrected or refused, and which calls fire events or mark
 * the model modified. It also covers what happens before a window exists. The fixture connects a
 * manual clock, an event recorder and a window that only records trackbar state. The tests compare
 * that recorded state with the model's own getters.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"

namespace {

using cadratest::Events;

// The control's model with an attached trackbar window.
class CadraSliderModel : public testing::Test {
  protected:
    // The modified flag and the recorded events are reset after windowCreated, so nothing that
    // creation itself changed carries into a test.
    void SetUp() override {
        model.setEvents(&recorder);
        model.windowCreated(&window);
        model.setModified(false);
        recorder.take();
    }
    cadra::FrameSliderModel &slider() { return model.slider(); }
    const cadra::TrackbarState &tb() const { return window.state; }

    cadratest::ManualClock clock;
    cadra::CadraModel model{clock};
    cadratest::StateOnlyWindow window;
    cadratest::EventRecorder recorder;
};

TEST_F(CadraSliderModel, NegativeRangeUsesTheCoordinateOffset) {
    // With begin -100 the offset is -100 and the trackbar runs 0..300. A frame maps to frame minus
    // offset, so 50 becomes position 150 and -100 becomes 0.
    EXPECT_TRUE(model.setFrameRange(-100, 200));
    EXPECT_EQ(slider().coordinateOffset(), -100);
    EXPECT_EQ(tb().min, 0);
    EXPECT_EQ(tb().max, 300);
    EXPECT_TRUE(model.setCurrent(-100));
    EXPECT_EQ(tb().pos, 0);
    std::int32_t frame = 1;
    EXPECT_TRUE(model.getCurrent(frame));
    EXPECT_EQ(frame, -100);
    model.setCurrent(50);
    EXPECT_EQ(tb().pos, 150);
    EXPECT_EQ(slider().positionAsFrame(), 50);
}

TEST_F(CadraSliderModel, PositiveRangeKeepsItsBeginOnTheTrackbar) {
    // A range starting at 50 needs no offset. The trackbar keeps 50..80, and the current frame
    // moves up to the begin.
    model.setFrameRange(50, 80);
    EXPECT_EQ(slider().coordinateOffset(), 0);
    EXPECT_EQ(tb().min, 50);
    EXPECT_EQ(tb().max, 80);
    EXPECT_EQ(model.currentFrame(), 50);
}

TEST_F(CadraSliderModel, RangeWithEndBeforeBeginIsCorrected) {
    model.setFrameRange(50, 10);
    std::int32_t b = 0, e = 0;
    EXPECT_TRUE(model.getRange(b, e));
    EXPECT_EQ(b, 50);
    EXPECT_EQ(e, 50);
    EXPECT_EQ(slider().rangeEnd(), 50);
}

TEST_F(CadraSliderModel, EndFramePropertyDoesNotCorrectTheOrder) {
    model.setFrameRange(0, 99);
    // setEndFrame stores -10 as given. endFrame reads back the larger bound, 0, and the current
    // frame is clamped to 0.
    model.setEndFrame(-10);
    EXPECT_EQ(slider().rangeEnd(), -10);
    EXPECT_EQ(model.endFrame(), 0);  // read back as the larger of the two
    EXPECT_EQ(model.currentFrame(), 0);
    EXPECT_TRUE(model.modified());
}

TEST_F(CadraSliderModel, BegFramePropertyKeepsTheEnd) {
    model.setFrameRange(0, 99);
    // The end stays 99, so the trackbar max becomes 99 - (-20) = 119.
    model.setBegFrame(-20);
    EXPECT_EQ(slider().rangeBegin(), -20);
    EXPECT_EQ(slider().rangeEnd(), 99);
    EXPECT_EQ(tb().max, 119);
}

TEST_F(CadraSliderModel, SubRangeIsClampedWhenTheRangeShrinks) {
    // Shrinking the range clamps the sub-range end from 150 to 99 without an event. The last
    // reported end stays 150 until the next notification fires ChangeSubEndFrame(99).
    model.setFrameRange(0, 200);
    model.setSubRange(20, 150);
    model.setFrameRange(0, 99);
    EXPECT_EQ(slider().subBegin(), 20);
    EXPECT_EQ(slider().subEnd(), 99);
    EXPECT_EQ(tb().selStart, 20);
    EXPECT_EQ(tb().selEnd, 99);
    EXPECT_EQ(model.lastReportedSubEnd(), 150);
    EXPECT_EQ(recorder.take(), Events{});
    // The next release reports the end that changed.
    model.onSubRangeNotification();
    EXPECT_EQ(recorder.take(), Events{"ChangeSubEndFrame(99)"});
}

TEST_F(CadraSliderModel, SubRangeBeginOutsideTheNewRangeMovesToTheBegin) {
    model.setFrameRange(0, 200);
    model.setSubRange(150, 180);
    // The sub-range begin 150 falls outside 0..99, so it moves to the range begin 0 and the end to
    // 99.
    model.setFrameRange(0, 99);
    EXPECT_EQ(slider().subBegin(), 0);
    EXPECT_EQ(slider().subEnd(), 99);
}

struct SubRangeCase {
    const char *name;
    std::int32_t begin, end;
    std::int32_t heldBegin, heldEnd;
};

class CadraSubRangeRule : public CadraSliderModel,
                          public testing::WithParamInterface<SubRangeCase> {};

TEST_P(CadraSubRangeRule, IsAppliedOrRefused) {
    model.setFrameRange(0, 99);
    model.setSubRange(30, 40);
    // setSubRange returns true even when it refuses. An end before the begin is raised to the
    // begin. A bound outside 0..99 keeps the earlier 30..40 in the model, in the reported values
    // and in the trackbar selection.
    EXPECT_TRUE(model.setSubRange(GetParam().begin, GetParam().end));
    EXPECT_EQ(slider().subBegin(), GetParam().heldBegin);
    EXPECT_EQ(slider().subEnd(), GetParam().heldEnd);
    EXPECT_EQ(model.lastReportedSubBegin(), GetParam().heldBegin);
    EXPECT_EQ(model.lastReportedSubEnd(), GetParam().heldEnd);
    EXPECT_EQ(tb().selStart, GetParam().heldBegin);
    EXPECT_EQ(tb().selEnd, GetParam().heldEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, CadraSubRangeRule,
                         testing::Values(SubRangeCase{"Inside", 10, 20, 10, 20},
                                         SubRangeCase{"EndBeforeBegin", 10, 5, 10, 10},
                                         SubRangeCase{"BeginBelowRange", -5, 20, 30, 40},
                                         SubRangeCase{"EndAboveRange", 10, 100, 30, 40},
                                         SubRangeCase{"WholeRange", 0, 99, 0, 99}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CadraSliderModel, SubRangePropertiesDoNotCorrectTheOrder) {
    model.setFrameRange(0, 99);
    model.setSubRange(30, 40);
    model.setSubBegFrame(60);  // (60, 40) is applied as given
    EXPECT_EQ(slider().subBegin(), 60);
    EXPECT_EQ(slider().subEnd(), 40);
    // subEndFrame reads the larger of the pair, 60.
    EXPECT_EQ(model.subEndFrame(), 60);
    EXPECT_EQ(model.lastReportedSubBegin(), 60);
    model.setSubEndFrame(120);  // refused: beyond the range
    EXPECT_EQ(slider().subEnd(), 40);
    EXPECT_EQ(model.lastReportedSubEnd(), 40);
}

TEST_F(CadraSliderModel, SubRangeOnANegativeRange) {
    model.setFrameRange(-100, 100);
    // The offset is -100, so -50 maps to position 50 and 50 maps to 150.
    model.setSubRange(-50, 50);
    EXPECT_EQ(slider().trackbarSubBegin(), 50);
    EXPECT_EQ(slider().trackbarSubEnd(), 150);
    EXPECT_EQ(tb().selStart, 50);
    EXPECT_EQ(tb().selEnd, 150);
}

TEST_F(CadraSliderModel, TriggerOutsideTheRangeIsNotShown) {
    model.setFrameRange(0, 99);
    EXPECT_TRUE(model.setTrigger(40));
    EXPECT_TRUE(slider().triggerShown());
    EXPECT_EQ(slider().triggerPosition(), 40);
    // A trigger outside the range returns false and is hidden, but its frame is kept. Widening the
    // range to 0..2000 later shows it at 1000.
    EXPECT_FALSE(model.setTrigger(1000));
    EXPECT_FALSE(slider().triggerShown());
    EXPECT_EQ(slider().triggerFrame(), 1000);
    // Widening the range re-applies the trigger.
    model.setFrameRange(0, 2000);
    EXPECT_TRUE(slider().triggerShown());
    EXPECT_EQ(slider().triggerPosition(), 1000);
}

TEST_F(CadraSliderModel, TriggerOnANegativeRange) {
    model.setFrameRange(-300, 99);
    // The offset is -300, so frame 0 sits at position 300; -301 lies below the begin and is
    // refused.
    EXPECT_TRUE(model.setTrigger(0));
    EXPECT_EQ(slider().triggerPosition(), 300);
    EXPECT_FALSE(model.setTrigger(-301));
}

TEST_F(CadraSliderModel, CurrentFramePropertyFiresWithTheClampedFrame) {
    model.setFrameRange(0, 99);
    // The property clamps 500 to 99 and -5 to 0, fires ChangeFrame with the clamped value and
    // marks the model modified.
    model.setCurrentFrame(500);
    EXPECT_EQ(recorder.take(), Events{"ChangeFrame(99)"});
    EXPECT_EQ(tb().pos, 99);
    model.setCurrentFrame(-5);
    EXPECT_EQ(recorder.take(), Events{"ChangeFrame(0)"});
    EXPECT_TRUE(model.modified());
}

TEST_F(CadraSliderModel, SetCurrentFiresNothing) {
    model.setFrameRange(0, 99);
    EXPECT_TRUE(model.setCurrent(500));
    EXPECT_EQ(model.currentFrame(), 99);
    EXPECT_EQ(recorder.take(), Events{});
    EXPECT_FALSE(model.modified());
}

TEST_F(CadraSliderModel, RangeOffsetMovesTheTriggerEachTime) {
    model.setFrameRange(-100, 100);
    model.setTrigger(50);
    // Each setRangeOffset subtracts the offset from the trigger frame again, even when the value
    // repeats. 50 becomes 40, at position 40 - (-100) = 140, and then 30; rangeOffset itself just
    // holds 10.
    model.setRangeOffset(10);
    EXPECT_EQ(slider().triggerFrame(), 40);
    EXPECT_EQ(slider().triggerPosition(), 140);
    model.setRangeOffset(10);
    EXPECT_EQ(slider().triggerFrame(), 30);
    EXPECT_EQ(model.rangeOffset(), 10);
}

TEST_F(CadraSliderModel, EventListTextsAndResults) {
    // An empty list returns false and switches the marks off, while "x" adds a mark at frame 0.
    // setEventFrameList2 returns false for "0:1" yet leaves the marks on.
    EXPECT_FALSE(model.setEventFrameList(""));
    EXPECT_FALSE(slider().eventMarksEnabled());
    EXPECT_TRUE(model.setEventFrameList("  5   17  x  "));
    EXPECT_TRUE(slider().eventMarksEnabled());
    ASSERT_EQ(slider().events().size(), 3u);
    EXPECT_EQ(slider().events()[0].frame, 5);
    EXPECT_EQ(slider().events()[1].frame, 17);
    EXPECT_EQ(slider().events()[2].frame, 0);
    EXPECT_FALSE(model.setEventFrameList2("0:1"));
    EXPECT_TRUE(slider().eventMarksEnabled());
}

TEST_F(CadraSliderModel, BlocksAndTheirRemoval) {
    // The block text starts with type 2. With blocks set, setEventFrameList2 returns false but
    // still stores its two marks and keeps block mode.
    EXPECT_TRUE(model.setBlockInfo(0, "2/0 040101120000 0 0 0.99/1 040101120010 0 0 0.49"));
    EXPECT_TRUE(slider().blockMode());
    EXPECT_EQ(slider().blocks().type(), 2);
    EXPECT_TRUE(slider().eventMarksEnabled());
    EXPECT_FALSE(model.setEventFrameList2("0:10 1:20"));
    EXPECT_EQ(slider().events().size(), 2u);
    EXPECT_TRUE(slider().blockMode());
    // An empty text keeps the blocks but drops the events and stores the type.
    EXPECT_TRUE(model.setBlockInfo(1, ""));
    EXPECT_TRUE(slider().blockMode());
    EXPECT_TRUE(slider().events().empty());
    EXPECT_EQ(slider().blocks().type(), 1);
    // A plain event list ends block mode and drops every block.
    model.setEventFrameList("3");
    EXPECT_FALSE(slider().blockMode());
    EXPECT_EQ(slider().blocks().count(), 0);
}

TEST_F(CadraSliderModel, BlockTypeTwoKeepsTheTriggerPosition) {
    model.setFrameRange(0, 149);
    model.setTrigger(10);
    model.setBlockInfo(0, "2/0 040101120000 0 0 0.99/1 040101120010 0 0 0.49");
    // While type 2 blocks are set, setTrigger returns true but the trigger stays at position 10.
    EXPECT_TRUE(model.setTrigger(30));
    EXPECT_EQ(slider().triggerPosition(), 10);
    EXPECT_TRUE(slider().triggerShown());
}

TEST_F(CadraSliderModel, TriggerMovesAgainOnceTheBlocksAreGone) {
    model.setFrameRange(0, 149);
    model.setBlockInfo(0, "2/0 040101120000 0 0 0.99/1 040101120010 0 0 0.49");
    model.setTrigger(30);
    // Leaving block mode through a plain event list lets the trigger move again.
    model.setEventFrameList("5");
    EXPECT_TRUE(model.setTrigger(40));
    EXPECT_EQ(slider().triggerPosition(), 40);
}

TEST_F(CadraSliderModel, SettersMarkModifiedExceptAnUnchangedThumbVisible) {
    // Setting thumb visibility to its current value leaves the model unmodified; a real change
    // marks it and hides the thumb on the trackbar.
    model.setThumbVisible(true);
    EXPECT_FALSE(model.modified());
    model.setThumbVisible(false);
    EXPECT_TRUE(model.modified());
    EXPECT_FALSE(tb().thumbVisible);
    model.setModified(false);
    model.setFrameRate(250);
    EXPECT_TRUE(model.modified());
}

TEST_F(CadraSliderModel, PageSizeGoesToTheTrackbar) {
    model.setPageSize(10);
    EXPECT_EQ(model.pageSize(), 10);
    EXPECT_EQ(tb().pageSize, 10);
}

TEST_F(CadraSliderModel, SliderEnableReachesTheWindow) {
    model.setSliderEnable(false);
    EXPECT_FALSE(window.enabled);
    EXPECT_FALSE(model.sliderEnable());
}

TEST_F(CadraSliderModel, NegativeTimesAreIgnored) {
    model.setSamplingTime(40);
    // A negative sampling time or button-up interval is ignored, so the earlier 40 and 15 stay.
    model.setSamplingTime(-1);
    model.setLBtnUpInterval(15);
    model.setLBtnUpInterval(-3);
    EXPECT_EQ(model.samplingTime(), 40);
    EXPECT_EQ(model.lBtnUpInterval(), 15);
}

// Before the window exists calls only store values.
TEST(CadraSliderModelWithoutWindow, StoresValuesAndAppliesThemAtCreation) {
    cadratest::ManualClock clock;
    cadra::CadraModel model(clock);
    // Without a window, thumb visibility and page size are not kept: thumbVisible still reads
    // true, the model stays unmodified and pageSize stays 0.
    model.setThumbVisible(false);
    EXPECT_TRUE(model.thumbVisible());
    EXPECT_FALSE(model.modified());
    EXPECT_EQ(model.pageSize(), 0);
    model.setPageSize(7);
    EXPECT_EQ(model.pageSize(), 0);

    // The range -50..50 gives offset -50, so current frame 20 sits at 70 and the sub-range -10..10
    // at 40..60.
    model.setFrameRange(-50, 50);
    model.setSubRange(-10, 10);
    model.setCurrent(20);
    // Without a window the trigger is checked against the trackbar sub-range.
    EXPECT_TRUE(model.setTrigger(0));
    EXPECT_FALSE(model.setTrigger(30));
    EXPECT_FALSE(model.slider().triggerShown());
    model.setSliderEnable(false);

    cadratest::StateOnlyWindow window;
    // windowCreated applies the stored values: position 70, selection 40..60, disabled, and the
    // reported sub-range -10..10. The kept trigger 30 now lies inside 0..100 and is shown at 80.
    model.windowCreated(&window);
    EXPECT_EQ(window.state.min, 0);
    EXPECT_EQ(window.state.max, 100);
    EXPECT_EQ(window.state.pos, 70);
    EXPECT_EQ(window.state.selStart, 40);
    EXPECT_EQ(window.state.selEnd, 60);
    EXPECT_TRUE(model.slider().triggerShown());
    EXPECT_EQ(model.slider().triggerPosition(), 80);
    EXPECT_FALSE(window.enabled);
    EXPECT_TRUE(window.state.thumbVisible);
    EXPECT_EQ(model.lastReportedSubBegin(), -10);
    EXPECT_EQ(model.lastReportedSubEnd(), 10);
}

TEST(CadraSliderModelWithoutWindow, StartsWithTheDocumentedValues) {
    cadratest::ManualClock clock;
    cadra::CadraModel model(clock);
    const auto &s = model.slider();
    // A new model starts with range 0..0, trackbar sub-range 0..100, trigger position -1 and frame
    // rate 500. Its reported sub-range matches the trackbar sub-range.
    EXPECT_EQ(s.rangeBegin(), 0);
    EXPECT_EQ(s.rangeEnd(), 0);
    EXPECT_EQ(s.trackbarSubBegin(), 0);
    EXPECT_EQ(s.trackbarSubEnd(), 100);
    EXPECT_EQ(s.triggerPosition(), -1);
    EXPECT_EQ(model.frameRate(), 500);
    EXPECT_EQ(model.displayType(), 1);
    EXPECT_EQ(model.frameType(), 0);
    EXPECT_EQ(model.rangeOffset(), 0);
    EXPECT_FALSE(model.thumToolTip());
    EXPECT_TRUE(model.sliderEnable());
    EXPECT_TRUE(model.thumbVisible());
    EXPECT_EQ(model.samplingTime(), 0);
    EXPECT_EQ(model.lBtnUpInterval(), 0);
    EXPECT_EQ(model.lastReportedSubBegin(), 0);
    EXPECT_EQ(model.lastReportedSubEnd(), 100);
}

}  // namespace
