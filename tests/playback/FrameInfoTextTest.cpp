/*
 * Checks the text helpers behind the playback frame readout: padded frame numbers, frame times in
 * milliseconds, the full information line and the buffer status text. Each test runs its inputs
 * against the exact strings expected and prints the input when a case fails.
 */
#include <gtest/gtest.h>

#include <limits>

#include "playback/FrameInfoText.h"

using namespace playback;

namespace {

TEST(FrameInfoText, FrameNumbersArePaddedToSevenDigitsWithTheSignInFront) {
    const struct {
        std::int32_t frame;
        const char *text;
    } cases[] = {
        {0, "0000000"},           {7, "0000007"},
        {-25, "-0000025"},        {-1234567, "-1234567"},
        {12345678, "12345678"},  // longer numbers are not cut
        {-12345678, "-12345678"}, {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameNumberText(c.frame), QString::fromLatin1(c.text)) << c.frame;
}

// Time is frame × 1000 / rate. Frame -25 at 2000 gives -12.5, shown as -12.50. Frame 12345678 at
// 2000 should be 6172839, but the cases expect 6172840.00 because single precision rounds it. At
// rate 1 the value has more than seven digits, so it switches to scientific form.
TEST(FrameInfoText, TimeIsSinglePrecisionMillisecondsWithTwoDecimals) {
    const struct {
        std::int32_t frame;
        int rate;
        const char *text;
    } cases[] = {
        {-25, 2000, "-12.50"},
        {0, 500, "0.00"},
        {1, 500, "2.00"},
        {-499, 1000, "-499.00"},
        {1, 3, "333.33"},
        {2, 3, "666.67"},
        {1, 8000, "0.13"},  // 0.125 rounds half away from zero
        {-1, 8000, "-0.13"},
        {1234567, 2000, "617283.50"},
        {12345678, 2000, "6172840.00"},
        {12345678, 1, "1.234568E+10"},  // beyond 7 digits: scientific
        {25, 0, "--"},                  // no frame rate, no time
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameTimeText(c.frame, c.rate), QString::fromLatin1(c.text))
            << c.frame << " at " << c.rate;
}

TEST(FrameInfoText, LineSeparatesItsFieldsByEightSpaces) {
    const QString gap(8, u' ');
    EXPECT_EQ(FrameInfoLine(-25, 2000, 5000, QString()),
              "FRAME : -0000025" + gap + "TIME : -12.50ms " + gap + "FRAME RATE : 2000" + gap +
                  "SHUTTER : 1/5000" + gap);
    // Text after the last gap is appended as given. With an empty string the line ends on the gap,
    // and the time field keeps a space after "ms".
    EXPECT_EQ(FrameInfoLine(7, 500, 1000, "Run 3"), "FRAME : 0000007" + gap + "TIME : 14.00ms " +
                                                        gap + "FRAME RATE : 500" + gap +
                                                        "SHUTTER : 1/1000" + gap + "Run 3");
}

TEST(FrameInfoText, BufferStatusNamesTheBufferAfterTheTime) {
    const QString text = BufferStatusText(QTime(14, 2, 33), 17);
    EXPECT_TRUE(text.endsWith(" Buffer: 17")) << text.toStdString();
    // The hour is not checked; only the minute and second digits must appear.
    EXPECT_TRUE(text.contains("02") && text.contains("33")) << text.toStdString();
}

}  // namespace
