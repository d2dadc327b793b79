/*
 * Checks TooltipText, which turns the model's settings and a trackbar value into the tooltip
 * string, against a table of cases and one block list. Each case sets the range through
 * setFrameRange and the other fields directly on the model, then compares the whole text.
 */
#include <gtest/gtest.h>

#include "model/FrameSliderModel.h"
#include "model/TooltipText.h"

namespace {

// One row of the table: the frame range, the display settings, the trackbar value and the text
// expected for it.
struct TipCase {
    const char *name;
    std::int32_t rangeBegin, rangeEnd;
    std::int32_t displayType, frameType, frameRate, rangeOffset;
    std::int32_t value;  // trackbar value
    const char *text;
};

class CadraTooltipTexts : public testing::TestWithParam<TipCase> {};

TEST_P(CadraTooltipTexts, ShowFramesOrTimes) {
    const TipCase &c = GetParam();
    cadra::FrameSliderModel model;
    model.setFrameRange(c.rangeBegin, c.rangeEnd);
    model.displayType = c.displayType;
    model.frameType = c.frameType;
    model.frameRate = c.frameRate;
    model.rangeOffset = c.rangeOffset;
    EXPECT_EQ(cadra::TooltipText(model, c.value), c.text);
}

// Worked rows: Frame250At500 is 250 × (10000 / 500) = 5000; RoundedDivisionFirst gives 9 because
// 10000 / 3000 truncates to 3 before the multiply by 3; NegativeFrame is value 0 on a range from
// -100, so frame -100 and 100 × 20 = 2000 with a minus sign; NegativeRangePlain shows value 30 as
// 30 - 100 = -70; FrameTypeOneConverts turns 20000 into 20000 / 20 = 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, CadraTooltipTexts,
    testing::Values(TipCase{"Frame250At500", 0, 999, 1, 0, 500, 0, 250, "+000:5000"},
                    TipCase{"DisplayTypeTwo", 0, 999, 2, 0, 500, 0, 250, "+000:5000"},
                    TipCase{"FrameRateZero", 0, 999, 1, 0, 0, 0, 250, "+000:0000"},
                    TipCase{"NegativeFrame", -100, 99, 1, 0, 500, 0, 0, "-000:2000"},
                    TipCase{"RoundedDivisionFirst", 0, 999, 1, 0, 3000, 0, 3, "+000:0009"},
                    TipCase{"LongTime", 0, 100000, 1, 0, 1, 0, 2000, "+200:00000"},
                    TipCase{"PlainFrame", 0, 999, 0, 0, 500, 0, 42, "42"},
                    TipCase{"PlainWithRangeOffset", 0, 999, 0, 0, 500, -100, 100, "0"},
                    TipCase{"NegativeRangePlain", -100, 99, 0, 0, 500, 0, 30, "-70"},
                    TipCase{"DisplayTypeThreeIsPlain", 0, 999, 3, 0, 500, 0, 7, "7"},
                    TipCase{"DisplayTypeNegativeIsPlain", 0, 999, -1, 0, 500, 0, 7, "7"},
                    TipCase{"FrameTypeOneConverts", 0, 99999, 0, 1, 500, 0, 20000, "1000"},
                    TipCase{"FrameTypeOneRateZero", 0, 99999, 0, 1, 0, 0, 20000, "0"},
                    TipCase{"HugeProductDoesNotWrap", 0, 2147483647, 1, 0, 1, 0, 2000000000,
                            "+200:00000000000"}),
    [](const auto &info) { return std::string(info.param.name); });

// Value 120 falls in the second block (positions 100..149), 20 frames in, and the block is named
// counting from one; the time form keeps the same block prefix.
TEST(CadraTooltipTexts, BlockModeNamesTheBlockFromOne) {
    cadra::FrameSliderModel model;
    model.setBlockInfo(0, "2/0 040101120000 0 0 0.99/1 040101120010 0 0 0.49");
    model.setFrameRange(0, 149);
    model.displayType = 0;
    EXPECT_EQ(cadra::TooltipText(model, 120), "2: 20");
    EXPECT_EQ(cadra::TooltipText(model, 5), "1: 5");
    model.displayType = 1;
    EXPECT_EQ(cadra::TooltipText(model, 120), "2: +000:0400");
}

}  // namespace
