// The joined frame, the joined save's information lines and the automatic
// download's dated AVI name on their own.
#include <gtest/gtest.h>

#include <QDateTime>

#include "saveout/AutoDownload.h"
#include "saveout/CombinedSave.h"
#include "saveout/JoinedFrame.h"

using namespace saveout;

namespace {

// single is the size each picture is drawn at, and rounded is its codec-rounded size. joined is
// the expected frame size, and secondAt is where the second picture's top-left corner lands.
struct JoinCase {
    const char *name;
    QSize single, rounded;
    JoinOrientation orientation;
    QSize joined;
    QPoint secondAt;
};

class JoinedFrames : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinedFrames, PlaceBothPicturesAtTheUnroundedOffsetOnBlack) {
    const JoinCase &c = GetParam();
    // Pictures of another size than the single one: they are stretched.
    QImage first(c.single * 2, QImage::Format_BGR888), second(c.single / 2, QImage::Format_BGR888);
    first.fill(Qt::red);
    second.fill(Qt::green);
    // The joined frame is the rounded size doubled along the join axis. For example, 512 x 480
    // becomes 1024 x 480 horizontally, while the second picture starts at the unrounded offset of
    // 500.
    const QImage joined = JoinFrames(first, second, c.single, c.rounded, c.orientation);
    ASSERT_EQ(joined.size(), c.joined);
    EXPECT_EQ(joined.format(), QImage::Format_BGR888);
    for (int y = 0; y < joined.height(); ++y) {
        for (int x = 0; x < joined.width(); ++x) {
            const QPoint p(x, y);
            // The two rectangles never overlap. Every pixel outside both, including the rounding
            // margin, must be black.
            const QRgb expected = QRect(QPoint(0, 0), c.single).contains(p) ? qRgb(255, 0, 0)
                                  : QRect(c.secondAt, c.single).contains(p) ? qRgb(0, 255, 0)
                                                                            : qRgb(0, 0, 0);
            // ASSERT stops at the first wrong pixel, instead of reporting thousands of failures
            // for one fault.
            ASSERT_EQ(joined.pixel(p), expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, JoinedFrames,
    ::testing::Values(
        JoinCase{"Horizontal", {64, 48}, {64, 48}, JoinOrientation::Horizontal, {128, 48}, {64, 0}},
        JoinCase{"Vertical", {64, 48}, {64, 48}, JoinOrientation::Vertical, {64, 96}, {0, 48}},
        // 500 x 400 rounds to 512 x 480: rows 800..959 and
        // columns 500..511 stay black.
        JoinCase{"VerticalRounded",
                 {500, 400},
                 {512, 480},
                 JoinOrientation::Vertical,
                 {512, 960},
                 {0, 400}},
        JoinCase{"HorizontalRounded",
                 {500, 400},
                 {512, 480},
                 JoinOrientation::Horizontal,
                 {1024, 480},
                 {500, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CombinedInfoLines, NameBothCamerasAndAlwaysSegmentOne) {
    CameraInfo a{true, "S1", "M1", "P1", 0, 500, 1000};
    CameraInfo b{false, "S2", "M2", "P2", 0, 250, 2000};
    const QStringList lines = CombinedSaveInfoLines({a, -5, 6, "left"}, {b, -4, 7, "right"});
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines[0], "Quen Tarvo Link Combined Save");
    EXPECT_EQ(lines[1], "****************");
    EXPECT_EQ(lines[3], "Cam Colour Model     : Monochrome");
    // The segment line always reads 1, since none is passed in, and only the first camera has one.
    EXPECT_EQ(lines[10], "Memory Segment       : 1");
    EXPECT_EQ(lines[11], "Start Frame          : -5");
    EXPECT_EQ(lines[12], "End Frame            : 6");
    EXPECT_EQ(lines[13], "Comment              : left");
    // A blank line, stars, a blank line and stars separate the two camera blocks.
    EXPECT_EQ(lines.mid(14, 4), (QStringList{"", "****************", "", "****************"}));
    EXPECT_EQ(lines[18], "Cam Type             : Quen Tarvo");
    EXPECT_EQ(lines[19], "Cam Colour Model     : Color");
    EXPECT_EQ(lines[25], "Shutter              : 1/2000");
    EXPECT_EQ(lines[26], "Start Frame          : -4");
    EXPECT_EQ(lines[27], "End Frame            : 7");
    EXPECT_EQ(lines[28], "Comment              : right");
}

TEST(DatedAviName, AddsDayMonthYearHourAndMinute) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 59));
    // The date is appended as day, three-letter month, two-digit year, hour and minute, all
    // zero-padded. The seconds (59 here) are dropped, and hours run on a 24-hour clock.
    EXPECT_EQ(DatedAviName("/s/shot", when), "/s/shot 05 Mar 24 14 07.AVI");
    // Midnight reads "00 00", and 2031 shortens to "31".
    EXPECT_EQ(DatedAviName("/s/x", QDateTime(QDate(2031, 12, 31), QTime(0, 0))),
              "/s/x 31 Dec 31 00 00.AVI");
}

}  // namespace
