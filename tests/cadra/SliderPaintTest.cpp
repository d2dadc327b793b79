// What the bar shows: its marks, where they sit and in which colours, and
// the tooltip texts under the pointer.
#include "WidgetFixture.h"

namespace {

using cadra::MarkPicture;

// Fixture that adds a way to read back where the last paint put each kind of mark, as trackbar
// positions rather than pixels.
class CadraSliderPaint : public cadratest::ControlOnScreen {
  protected:
    // Trackbar positions of the drawn marks of one kind, from their centres.
    std::vector<std::int32_t> drawnAt(MarkPicture kind) {
        // Repaints first, so drawnMarks lists the marks of the state just set and not those of an
        // earlier paint.
        picture();
        std::vector<std::int32_t> out;
        // Each centre is the midpoint of the mark's left and right pixels, mapped back by the same
        // layout px uses; the result keeps the drawing order.
        for (const auto &m : bar->drawnMarks())
            if (m.kind == kind)
                out.push_back(bar->barLayout().pixelToPosition((m.rect.left + m.rect.right) / 2));
        return out;
    }
};

// The event list has blanks around and between its tokens and one token that is not a number; the
// expected positions show three event marks, the third at position 0.
TEST_F(CadraSliderPaint, TriggerAndEventMarksInTheirColours) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(10, 90);
    ASSERT_TRUE(ctrl->SetTrigger(30));
    ASSERT_TRUE(ctrl->SetEventFrameList("  5   70  x  "));
    const QImage img = picture();
    // Row 20 crosses the marks: the trigger is red and the events are yellow.
    EXPECT_EQ(img.pixelColor(px(30), 20), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(px(70), 20), QColor(255, 255, 0));
    EXPECT_EQ(img.pixelColor(px(5), 20), QColor(255, 255, 0));
    // The sub-range begin mark ends at the frame's pixel, the end mark starts there.
    EXPECT_EQ(img.pixelColor(px(10) - 1, 20), QColor(0, 128, 255));
    EXPECT_EQ(img.pixelColor(px(90), 20), QColor(0, 128, 255));
    // Events come back in list order, not sorted.
    EXPECT_EQ(drawnAt(MarkPicture::Event), (std::vector<std::int32_t>{5, 70, 0}));
    EXPECT_EQ(drawnAt(MarkPicture::Trigger), std::vector<std::int32_t>{30});
}

TEST_F(CadraSliderPaint, TriggerOutsideTheRangeIsNotDrawn) {
    ctrl->SetFrameRange(0, 99);
    // A trigger past the range end is refused and leaves no trigger mark.
    EXPECT_FALSE(ctrl->SetTrigger(1000));
    EXPECT_TRUE(drawnAt(MarkPicture::Trigger).empty());
}

TEST_F(CadraSliderPaint, EventsOutsideTheRangeAreNotDrawn) {
    ctrl->SetFrameRange(-10, 50);
    ctrl->SetEventFrameList("-20 -10 50 51");
    // Positions count from the range begin: frame -10 is position 0 and frame 50 is position 60,
    // while -20 and 51 fall outside and are dropped.
    EXPECT_EQ(drawnAt(MarkPicture::Event), (std::vector<std::int32_t>{0, 60}));
}

TEST_F(CadraSliderPaint, EmptyEventListTurnsEventMarksOff) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetEventFrameList("40");
    // An empty list returns false, yet it still clears the marks of the earlier list.
    EXPECT_FALSE(ctrl->SetEventFrameList(""));
    EXPECT_TRUE(drawnAt(MarkPicture::Event).empty());
}

// Two blocks over positions 0..149; the trigger and event tests below show the second block
// starting at position 100.
class CadraBlockPaint : public CadraSliderPaint {
  protected:
    void SetUp() override {
        CadraSliderPaint::SetUp();
        window->resize(321, kHeight);  // 2 pixels per position over 149 positions
        // The blocks are given before the range, which then spans all 150 positions of both
        // blocks.
        ASSERT_TRUE(ctrl->SetBlockInfo(0, "2/0 040101120000 0 0 0.99/1 040101120010 0 0 0.49"));
        ctrl->SetFrameRange(0, 149);
        ctrl->SetSubRange(0, 149);
    }
};

TEST_F(CadraBlockPaint, BlockEndMarkOnlyBetweenBlocks) {
    // Only the boundary at 99 gets a block end mark; the end of the last block at 149 does not.
    EXPECT_EQ(drawnAt(MarkPicture::BlockEnd), std::vector<std::int32_t>{99});
    // It takes the top quarter of its rectangle.
    for (const auto &m : bar->drawnMarks()) {
        if (m.kind == MarkPicture::BlockEnd) {
            // Integer division: 21 / 4 gives 5 pixels.
            EXPECT_EQ(m.rect.height(), (38 - 17) / 4);
        }
    }
}

TEST_F(CadraBlockPaint, TriggerMarkAtFrameZeroOfEveryBlock) {
    ctrl->SetTrigger(0);
    // Trigger frame 0 repeats once per block, at the first position of each: 0 and 100.
    EXPECT_EQ(drawnAt(MarkPicture::Trigger), (std::vector<std::int32_t>{0, 100}));
}

TEST_F(CadraBlockPaint, BlockEventsAreLaidOutPerBlock) {
    // Pairs are block:frame. 0:10 lands at 10 and 1:20 at 100 + 20 = 120; 1:60 is past the 50
    // positions of block 1 and 0:149 past the 100 of block 0, so both are dropped.
    EXPECT_FALSE(ctrl->SetEventFrameList2("0:10 1:20 1:60 0:149"));
    EXPECT_EQ(drawnAt(MarkPicture::Event), (std::vector<std::int32_t>{10, 120}));
}

// Position 120 is frame 20 of the second block, shown with the block counted from one as "2: 20".
TEST_F(CadraBlockPaint, ThumbToolTipNamesTheBlock) {
    ctrl->SetThumToolTip(cadra::kTrue);
    ctrl->SetDisplayType(0);
    ctrl->SetCurrent(120);
    picture();  // the first paint makes the tooltip
    ASSERT_NE(bar->toolTip(), nullptr);
    // The tooltip shows once the pointer is over the thumb.
    hover({px(120), kBarY});
    EXPECT_TRUE(bar->toolTip()->isVisible());
    EXPECT_EQ(bar->toolTip()->text(), "2: 20");
    EXPECT_EQ(bar->toolTip()->hideDelay(), 300);
}

// Found by fuzzing: the trigger of a block the range does not cover lies far
// off the bar and must not be painted on it.
TEST_F(CadraSliderPaint, TriggerOfABlockFarPastTheRangeStaysOffTheBar) {
    // The same kind of two-block list as CadraBlockPaint, but the range covers only 100 positions,
    // so the second block's trigger is placed far to the right.
    ASSERT_TRUE(ctrl->SetBlockInfo(0, "2/0 040101120000 0 0 0.9999999999/1 040101120010 0 0 0.49"));
    ctrl->SetFrameRange(0, 99);
    ctrl->SetSubRange(0, 99);
    ASSERT_TRUE(ctrl->SetTrigger(0));
    const QImage img = picture();
    std::vector<int> triggerLefts;
    for (const auto &m : bar->drawnMarks())
        if (m.kind == MarkPicture::Trigger)
            triggerLefts.push_back(m.rect.left);
    // One trigger per block: the first mark's left edge is one pixel left of frame 0, and the
    // second lies past the right edge of the bar.
    ASSERT_EQ(triggerLefts.size(), 2u);
    EXPECT_EQ(triggerLefts[0], px(0) - 1);
    EXPECT_GT(triggerLefts[1], kWidth);
    // From two pixels past frame 0 to the edge no pixel may be trigger red, so nothing of the far
    // mark reaches the bar.
    for (int x = px(0) + 2; x < kWidth; ++x)
        EXPECT_NE(img.pixelColor(x, 20), QColor(255, 0, 0)) << x;
}

TEST_F(CadraSliderPaint, MissingPicturesGiveRedSubRangeMarksAndNoEventMarks) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(20, 80);
    ctrl->SetEventFrameList("50");
    ctrl->SetTrigger(40);
    // Empties every mark picture before the paint.
    bar->pictures() = {};
    const QImage img = picture();
    // Without pictures the event and trigger marks are skipped, while the sub-range marks fall
    // back to filled blocks.
    EXPECT_TRUE(drawnAt(MarkPicture::Event).empty());
    EXPECT_TRUE(drawnAt(MarkPicture::Trigger).empty());
    // Red blocks of the thumb's width left of the begin and right of the end.
    for (int x = px(20) - 7; x < px(20); ++x)
        EXPECT_EQ(img.pixelColor(x, 25), QColor(255, 0, 0)) << x;
    for (int x = px(80); x < px(80) + 7; ++x)
        EXPECT_EQ(img.pixelColor(x, 25), QColor(255, 0, 0)) << x;
}

// One tooltip case: the control settings, the frame hovered and the expected text.
struct TipCase {
    const char *name;
    std::int32_t displayType, frameRate, rangeOffset, frame;
    const char *text;
};

class CadraThumbToolTips : public cadratest::ControlOnScreen,
                           public testing::WithParamInterface<TipCase> {};

TEST_P(CadraThumbToolTips, ShowTheThumbFrame) {
    const TipCase &c = GetParam();
    ctrl->SetFrameRange(0, 100);
    ctrl->SetThumToolTip(cadra::kTrue);
    ctrl->SetDisplayType(c.displayType);
    ctrl->SetFrameRate(c.frameRate);
    ctrl->SetRangeOffset(c.rangeOffset);
    ctrl->SetCurrent(c.frame);
    // The paint creates the tooltip, so it has to come before the hover.
    bar->grab();
    hover({px(c.frame), kBarY});
    ASSERT_NE(bar->toolTip(), nullptr);
    EXPECT_EQ(bar->toolTip()->text().toStdString(), c.text);
}

// TimeForm expects 1000 = 50 × (10000 / 500); RangeOffsetMinus100 adds -100 to frame 100, giving
// "0"; a zero rate gives zeros in place of a division.
INSTANTIATE_TEST_SUITE_P(Table, CadraThumbToolTips,
                         testing::Values(TipCase{"TimeForm", 1, 500, 0, 50, "+000:1000"},
                                         TipCase{"RangeOffsetMinus100", 0, 500, -100, 100, "0"},
                                         TipCase{"FrameRateZero", 1, 0, 0, 50, "+000:0000"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The thumb tooltip stays hidden unless SetThumToolTip turned it on, yet hovering a sub-range mark
// still shows that mark's frame.
TEST_F(CadraSliderPaint, NoThumbToolTipUnlessAskedButAlwaysOverTheMarks) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetSubRange(20, 80);
    ctrl->SetDisplayType(0);
    ctrl->SetCurrent(50);
    bar->grab();
    hover({px(50), kBarY});
    EXPECT_FALSE(bar->toolTip()->isVisible());
    // px(80) + 3 lies inside the end mark, which starts at px(80); px(20) - 3 lies inside the
    // begin mark, which ends just before px(20).
    hover({px(80) + 3, 25});
    EXPECT_TRUE(bar->toolTip()->isVisible());
    EXPECT_EQ(bar->toolTip()->text(), "80");
    hover({px(20) - 3, 25});
    EXPECT_EQ(bar->toolTip()->text(), "20");
}

TEST_F(CadraSliderPaint, ThumbVisibleTogglesTheThumb) {
    ctrl->SetFrameRange(0, 100);
    ctrl->SetThumbVisible(cadra::kFalse);
    // The setting reaches the trackbar state directly.
    EXPECT_FALSE(bar->trackbar().thumbVisible);
    EXPECT_EQ(ctrl->GetThumbVisible(), cadra::kFalse);
    ctrl->SetThumbVisible(cadra::kTrue);
    EXPECT_TRUE(bar->trackbar().thumbVisible);
}

TEST_F(CadraSliderPaint, BarFollowsTheControlWindowSize) {
    window->resize(500, 50);
    // The bar takes the window's full size; at this height the thumb length is 12.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 500, 50));
    EXPECT_EQ(bar->thumbLength(), 12);
}

}  // namespace
