// The arithmetic of the record settings, case by case: shutter entries and
// custom exposures, the custom trigger split, preset sizes and areas drawn
// on the picture.
#include <gtest/gtest.h>

#include <optional>

#include "acquisition/AoiArithmetic.h"
#include "acquisition/CustomTriggerArithmetic.h"
#include "cameraui/ShutterEntries.h"

using namespace acquisition;
using namespace cameraui;

namespace {

// Only "1/" followed by a positive whole number yields that number; custom entries, a missing or
// non-numeric denominator, zero and negatives give none.
TEST(ShutterEntries, ReadOnlyTheNumberOfAOneOverEntry) {
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"1/1000", 1000},         {"1/60", 60},
        {"Custom", std::nullopt}, {"Custom 300us", std::nullopt},
        {"1/", std::nullopt},     {"1/x", std::nullopt},
        {"1/0", std::nullopt},    {"1/-5", std::nullopt}};
    for (const auto &[entry, shutter] : cases)
        EXPECT_EQ(ShutterOfEntry(QString::fromLatin1(entry)), shutter) << entry;
    // A custom entry is recognised with or without its microsecond value.
    EXPECT_TRUE(IsCustomShutterEntry("Custom"));
    EXPECT_TRUE(IsCustomShutterEntry("Custom 300us"));
    EXPECT_FALSE(IsCustomShutterEntry("1/1000"));
}

struct CustomCase {
    long long microseconds;
    std::optional<int> shutter;  // trunc(1 000 000 / t); none: refused
};

class CustomExposure : public ::testing::TestWithParam<CustomCase> {};

// 300 µs gives 1 000 000 / 300 = 3333.33, truncated to 3333. Two seconds gives 0.5, truncated to 0
// and accepted; only 0 and negative times are refused.
TEST_P(CustomExposure, GivesTheTruncatedShutterAndRefusesLessThanOneMicrosecond) {
    EXPECT_EQ(ShutterForMicroseconds(GetParam().microseconds), GetParam().shutter);
}

INSTANTIATE_TEST_SUITE_P(Microseconds, CustomExposure,
                         ::testing::Values(CustomCase{300, 3333}, CustomCase{1, 1000000},
                                           CustomCase{3, 333333}, CustomCase{1000, 1000},
                                           CustomCase{2000000, 0}, CustomCase{0, std::nullopt},
                                           CustomCase{-5, std::nullopt}));

TEST(ShutterEntries, CustomEntryTruncatesAndTheDialogStartsRounded) {
    // 1 000 000 / 6 = 166 666.67: the entry drops the fraction, the dialog rounds.
    EXPECT_EQ(TruncatedMicroseconds(6), 166666);
    EXPECT_EQ(RoundedMicroseconds(6), 166667);
    // 1 000 000 / 3333 = 300.03, truncated to 300, hence "Custom 300us".
    EXPECT_EQ(TruncatedMicroseconds(3333), 300);
    EXPECT_EQ(CustomShutterEntry(TruncatedMicroseconds(3333)), "Custom 300us");
    // A zero shutter gives 0 rather than a division by zero, and a negative one rounds to 0.
    EXPECT_EQ(TruncatedMicroseconds(0), 0);
    EXPECT_EQ(RoundedMicroseconds(-1), 0);
}

// The shutter used is the larger of shutter and frame rate: an exposure of 1/1000 s is longer than
// a 2000 fps frame period of 0.5 ms, so 1/2000 is used; 1/1000 at 500 fps fits and stays.
TEST(ShutterEntries, ExposureNeverExceedsOneFramePeriod) {
    const int cases[][3] = {// shutter, frame rate, shutter used
                            {1000, 2000, 2000},
                            {1000, 500, 1000},
                            {2000, 2000, 2000},
                            {3333, 5000, 5000},
                            {0, 60, 60}};
    for (const auto &c : cases)
        EXPECT_EQ(ShutterWithinFrame(c[0], c[1]), c[2]) << c[0] << " at " << c[1];
}

// The empty text counts as digits only; signs, points, letters, spaces and exponents do not.
TEST(ShutterEntries, OnlyDigitsAcceptsNothingElse) {
    for (const char *good : {"", "0", "300", "0012"})
        EXPECT_TRUE(OnlyDigits(QString::fromLatin1(good))) << good;
    for (const char *bad : {"-3", "3.5", "3a", " 3", "1e3"})
        EXPECT_FALSE(OnlyDigits(QString::fromLatin1(bad))) << bad;
}

// Frames after are length minus position minus one, 1000 − 250 − 1 = 749; the times are frames
// times the period, 250 × 0.002 = 0.5 s and 749 × 0.002 = 1.498 s.
TEST(CustomTriggerSplit, TrackBarAt250Of1000) {
    const TriggerSplit s = SplitAt(250, 1000, 1.0 / 500);
    EXPECT_EQ(s.BeforeFrames, 250);
    EXPECT_EQ(s.AfterFrames, 749);
    EXPECT_EQ(s.BeforePercent, 25);
    EXPECT_EQ(s.AfterPercent, 75);
    EXPECT_FLOAT_EQ(s.BeforeSeconds, 0.5f);
    EXPECT_FLOAT_EQ(s.AfterSeconds, 1.498f);
}

TEST(CustomTriggerSplit, EndsOfTheBarAndAnEmptySegment) {
    EXPECT_EQ(SplitAt(0, 1000, 0.001).AfterFrames, 999);
    // At the far end the formula gives -1, which is shown as 0.
    EXPECT_EQ(SplitAt(1000, 1000, 0.001).AfterFrames, 0);  // -1 is shown as 0
    EXPECT_EQ(SplitAt(1000, 1000, 0.001).BeforePercent, 100);
    // An empty segment gives 0 percent rather than dividing by zero.
    EXPECT_EQ(SplitAt(0, 0, 0.001).BeforePercent, 0);
    EXPECT_EQ(SplitAt(0, 0, 0.001).AfterFrames, 0);
}

// A count of frames after the trigger put on the bar reads back the same,
// at the ends too; beyond the segment it stops at the bar's ends.
TEST(CustomTriggerSplit, FramesAfterPutOnTheBarReadBack) {
    // 250 frames after is position 1000 − 1 − 250 = 749, which SplitAt reads back as 250.
    for (const int after : {0, 1, 250, 998, 999})
        EXPECT_EQ(SplitAt(PositionForAfterFrames(after, 1000), 1000, 0.001).AfterFrames, after)
            << after;
    // Too many frames after pins the bar at 0, a negative count at the segment's length.
    EXPECT_EQ(PositionForAfterFrames(5000, 1000), 0);
    EXPECT_EQ(PositionForAfterFrames(-3, 1000), 1000);
}

TEST(CustomTriggerSplit, PercentagesMoveTheBar) {
    EXPECT_EQ(PositionForBeforePercent(25, 1000), 250);
    // 75 percent after is 750 frames, so the bar sits at 1000 − 750 = 250.
    EXPECT_EQ(PositionForAfterPercent(75, 1000), 250);
    EXPECT_EQ(PositionForBeforePercent(50, 5), 2);  // 2.5 rounds to even
    EXPECT_EQ(PositionForAfterPercent(50, 5), 2);
    // -1 stands for no percentage, and the bar starts at 0.
    EXPECT_EQ(StartPosition(1000, -1), 0);  // no percentage chosen yet
    EXPECT_EQ(StartPosition(1000, 25), 250);
}

struct ToffCase {
    int n, toff, percent;
    int newToff, newPercent;
};

class CustomTriggerCount : public ::testing::TestWithParam<ToffCase> {};

TEST_P(CustomTriggerCount, FollowsTheSegmentLength) {
    const ToffCase &c = GetParam();
    int percent = c.percent;
    // The percentage is passed by reference and may be rewritten as well as the count.
    EXPECT_EQ(CustomTriggerFrames(c.n, c.toff, percent), c.newToff);
    EXPECT_EQ(percent, c.newPercent);
}

// With 25 percent set, 500 frames give 375 after, three quarters of the segment; with it unset, 17
// of 60 sets it to 72 and keeps 17, and a zero length changes neither.
INSTANTIATE_TEST_SUITE_P(Segments, CustomTriggerCount,
                         ::testing::Values(ToffCase{500, 749, 25, 375, 25},
                                           // Unset: the percentage comes from the count first.
                                           ToffCase{1000, 749, -1, 750, 25},
                                           ToffCase{60, 17, -1, 17, 72},
                                           // No segment: nothing to derive from.
                                           ToffCase{0, 17, -1, 17, -1}));

TEST(PresetSizes, WidthAndHeightOfAnEntry) {
    EXPECT_EQ(PresetSize("640 x 480"), QSize(640, 480));
    EXPECT_EQ(PresetSize("1280 x 1024"), QSize(1280, 1024));
    // A size needs both numbers above zero and " x " with spaces between them.
    for (const char *none : {"Custom", "", "0 x 480", "640 x", "x 480", "640x480"})
        EXPECT_EQ(PresetSize(QString::fromLatin1(none)), std::nullopt) << none;
}

TEST(CustomResolution, WholeNumbersGreaterThanZeroWithinTheLargestWindow) {
    EXPECT_EQ(PositiveWholeNumber("12"), 12);
    // Zero, signs, fractions, empty or padded text, trailing letters and a number too large for an
    // int are all refused.
    for (const char *bad : {"0", "-3", "1.5", "", " 5", "12a", "99999999999"})
        EXPECT_EQ(PositiveWholeNumber(QString::fromLatin1(bad)), std::nullopt) << bad;
    EXPECT_TRUE(FitsLargestWindow({1280, 1024}, 1280, 1024));
    EXPECT_FALSE(FitsLargestWindow({1281, 10}, 1280, 1024));
    // Each side is checked on its own: 1281 is too wide, and 513 too tall for a 512 line window.
    EXPECT_FALSE(FitsLargestWindow({10, 513}, 1280, 512));
}

TEST(SelectedArea, IsOffsetByTheCurrentWindow) {
    // Both corners move by the window's offset: 10 + 320 = 330, 20 + 272 = 292, 110 + 320 = 430,
    // 220 + 272 = 492.
    EXPECT_EQ(WindowForArea({10, 20, 110, 220}, 320, 272),
              (camera::TWindowRect{330, 292, 430, 492}));
    EXPECT_EQ(WindowForArea({0, 0, 640, 480}, 0, 0), (camera::TWindowRect{0, 0, 640, 480}));
}

}  // namespace
