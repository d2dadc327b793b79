/*
 * Checks the slider bar's pure geometry with no widget. ComputeBarLayout turns the window size and
 * position range into thumb and channel rectangles plus a mapping between positions and pixels.
 * MarkRect places a mark picture below the thumb with one of three alignments, and HitTest names
 * the part under a point. Unless told otherwise, the layouts are for a 323×40 bar, where each
 * position is 3 pixels and position min is at x = 11.
 */
#include <gtest/gtest.h>

#include "widget/SliderGeometry.h"

namespace {

using cadra::BarLayout;
using cadra::BarRect;
using cadra::MarkAlign;

// 3 pixels per position: channel 8..315, thumb 7 wide, 300 usable pixels.
BarLayout layoutFor(std::int32_t min, std::int32_t max, int width = 323, int height = 40) {
    return cadra::ComputeBarLayout(width, height, min, max);
}

TEST(CadraSliderGeometry, ThumbAndChannel) {
    const BarLayout l = layoutFor(0, 100);
    EXPECT_EQ(l.thumbLength, 12);
    EXPECT_EQ(l.thumbWidth, 7);
    EXPECT_EQ(l.channel.left, 8);
    EXPECT_EQ(l.channel.right, 315);
    // BarRect reads left, top, right, bottom: the thumb spans x 8..15 at position 0, and 300
    // pixels further right, 308..315, at 100.
    EXPECT_EQ(l.thumbAt(0), (BarRect{8, 4, 15, 16}));
    EXPECT_EQ(l.thumbAt(100), (BarRect{308, 4, 315, 16}));
}

struct PixelCase {
    std::int32_t min, max, pos;
    int x;
};

class CadraPositionToPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(CadraPositionToPixel, MapsAndMapsBack) {
    const auto &c = GetParam();
    const BarLayout l = layoutFor(c.min, c.max);
    EXPECT_EQ(l.positionToPixel(c.pos), c.x);
    // The reverse mapping is checked only for a non-empty range; when min == max, every position
    // maps to 11, the thumb centre at the channel start (8 + 7 / 2).
    if (c.min != c.max) {
        EXPECT_EQ(l.pixelToPosition(c.x), c.pos);
    }
}

// For example, position 50 on 0..100 is 11 + 3 × 50 = 161; on 50..150, position 50 maps to 11
// because offsets count from min.
INSTANTIATE_TEST_SUITE_P(Table, CadraPositionToPixel,
                         testing::Values(PixelCase{0, 100, 0, 11}, PixelCase{0, 100, 1, 14},
                                         PixelCase{0, 100, 50, 161}, PixelCase{0, 100, 100, 311},
                                         PixelCase{50, 150, 50, 11}, PixelCase{50, 150, 150, 311},
                                         PixelCase{0, 0, 0, 11}, PixelCase{7, 7, 7, 11}));

// 13 is 2 pixels past 11, and 2 / 3 truncates to 0. Also, (320 - 11) / 3 = 103 lies past max and
// (2 - 11) / 3 = -3 lies before min. On the empty range 5..5, every pixel gives 5.
TEST(CadraSliderGeometry, PixelToPositionTruncatesAndIsNotClamped) {
    const BarLayout l = layoutFor(0, 100);
    EXPECT_EQ(l.pixelToPosition(13), 0);  // 2/3 of a step truncates
    EXPECT_EQ(l.pixelToPosition(320), 103);
    EXPECT_EQ(l.pixelToPosition(2), -3);
    EXPECT_EQ(layoutFor(5, 5).pixelToPosition(200), 5);
}

// Found by fuzzing: a block far past the range put its trigger mark at a
// pixel no int holds.
TEST(CadraSliderGeometry, PositionsFarOutsideTheRangeStayFarOffTheBar) {
    // The extreme positions map to exactly 11 ± 2^24, while 1000 keeps its plain 11 + 3000. A mark
    // at INT32_MAX keeps its own width and starts right of the 323-pixel bar.
    const BarLayout l = layoutFor(0, 100);
    EXPECT_EQ(l.positionToPixel(INT32_MAX), 11 + (1 << 24));
    EXPECT_EQ(l.positionToPixel(INT32_MIN), 11 - (1 << 24));
    EXPECT_EQ(l.positionToPixel(1000), 3011);  // not near the limit: unchanged
    const BarRect mark = cadra::MarkRect(l, INT32_MAX, 2, MarkAlign::Centred);
    EXPECT_GT(mark.left, 323);
    EXPECT_EQ(mark.width(), 2);
}

TEST(CadraSliderGeometry, MarksSitBelowTheThumb) {
    const BarLayout l = layoutFor(0, 100);
    // Marks span y 17..38, just below the thumb's bottom at 16. The begin mark ends at x = 161,
    // the end mark starts there, and a 2-wide centred mark covers 160..162.
    EXPECT_EQ(cadra::MarkRect(l, 50, 8, MarkAlign::RightEdgeAtX), (BarRect{153, 17, 161, 38}));
    EXPECT_EQ(cadra::MarkRect(l, 50, 8, MarkAlign::LeftEdgeAtX), (BarRect{161, 17, 169, 38}));
    EXPECT_EQ(cadra::MarkRect(l, 50, 2, MarkAlign::Centred), (BarRect{160, 17, 162, 38}));
    // A missing picture takes the thumb's width; 7 / 2 truncates to 3.
    EXPECT_EQ(cadra::MarkRect(l, 50, 0, MarkAlign::Centred), (BarRect{158, 17, 164, 38}));
}

struct HitCase {
    const char *name;
    std::int32_t subBegin, subEnd;
    int x, y;
    cadra::HitCode hit;
};

class CadraHitTesting : public testing::TestWithParam<HitCase> {};

// The marks are placed as the bar would place them: begin right-aligned at subBegin, end
// left-aligned at subEnd, with the thumb at position 50.
TEST_P(CadraHitTesting, FindsThePartUnderThePoint) {
    const auto &c = GetParam();
    const BarLayout l = layoutFor(0, 100);
    cadra::HitInput in;
    in.beginMark = cadra::MarkRect(l, c.subBegin, 8, MarkAlign::RightEdgeAtX);
    in.endMark = cadra::MarkRect(l, c.subEnd, 8, MarkAlign::LeftEdgeAtX);
    in.thumb = l.thumbAt(50);
    in.subBegin = c.subBegin;
    in.subEnd = c.subEnd;
    in.min = 0;
    EXPECT_EQ(cadra::HitTest(in, c.x, c.y), c.hit);
}

// In "PairAtRangeStartGivesEnd", x = 5 lies only inside the begin mark (3..11), yet the end mark
// is reported because the pair sits at min. The same overlap elsewhere gives the begin mark. A
// mark's right and bottom edges count as inside, but y = 16, the thumb's bottom, counts as bar.
INSTANTIATE_TEST_SUITE_P(
    Table, CadraHitTesting,
    testing::Values(HitCase{"BeginMark", 20, 80, 70, 25, cadra::HitSubBegin},
                    HitCase{"BeginMarkEdgeInclusive", 20, 80, 71, 38, cadra::HitSubBegin},
                    HitCase{"EndMark", 20, 80, 253, 20, cadra::HitSubEnd},
                    HitCase{"PairAtRangeStartGivesEnd", 0, 0, 5, 25, cadra::HitSubEnd},
                    HitCase{"PairElsewhereGivesBegin", 30, 30, 98, 25, cadra::HitSubBegin},
                    HitCase{"Thumb", 20, 80, 160, 10, cadra::HitThumb},
                    HitCase{"BarLeftOfThumb", 20, 80, 100, 10, cadra::HitBar},
                    HitCase{"BarAtThumbBottom", 20, 80, 30, 16, cadra::HitBar},
                    HitCase{"MarksAreaOffTheMarks", 20, 80, 160, 30, cadra::HitNothing},
                    HitCase{"AboveTheThumb", 20, 80, 160, 2, cadra::HitNothing}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
