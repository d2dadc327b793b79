// What a TIFF stack says about itself: the ImageJ description, the
// resolution from the calibration, and the per-frame table.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "camera/Segments.h"
#include "saveout/StackMetadata.h"

using namespace saveout;

namespace {

// finterval is 1 / rate and is left out when the rate is 0: 500 gives 0.002, and 2250 gives the
// double nearest 1/2250. A unit line appears only for a real unit with a positive scale, and "in"
// is written "inch".
TEST(StackMetadata, TheImageJDescriptionGivesPagesFrameIntervalAndUnit) {
    const struct {
        std::int64_t pages;
        std::int32_t rate;
        StackCalibration calibration;
        const char *text;
    } cases[] = {
        {40,
         500,
         {"Pixels", 1.0},
         "ImageJ=1.11a\nimages=40\nframes=40\nfinterval=0.002\nloop=false\n"},
        {40,
         500,
         {"mm", 0.5},
         "ImageJ=1.11a\nimages=40\nframes=40\nfinterval=0.002\nunit=mm\nloop=false\n"},
        {1,
         2250,
         {"cm", 0.01},
         "ImageJ=1.11a\nimages=1\nframes=1\nfinterval=0.00044444444444444447\nunit=cm\n"
         "loop=false\n"},
        {3, 0, {"m", 2.0}, "ImageJ=1.11a\nimages=3\nframes=3\nunit=m\nloop=false\n"},
        {2,
         25,
         {"in", 0.1},
         "ImageJ=1.11a\nimages=2\nframes=2\nfinterval=0.04\nunit=inch\nloop=false\n"},
        // Pixels chosen after a distance was typed: still uncalibrated.
        {2, 25, {"Pixels", 0.5}, "ImageJ=1.11a\nimages=2\nframes=2\nfinterval=0.04\nloop=false\n"},
        // No usable scale: uncalibrated.
        {2, 25, {"mm", 0.0}, "ImageJ=1.11a\nimages=2\nframes=2\nfinterval=0.04\nloop=false\n"},
    };
    // Each failure names the unit and rate of its case.
    for (const auto &c : cases)
        EXPECT_EQ(ImageJDescription(c.pages, c.rate, c.calibration), QByteArray(c.text))
            << c.calibration.unit.toStdString() << " " << c.rate;
}

// Pixels per unit is 1 / scale times the share of the picture kept. For mm at 0.5, x is 2, or 2 ×
// 640 / 1280 = 1 at half width. Only cm and in get a TIFF unit, and Pixels or a non-positive scale
// give 0.
TEST(StackMetadata, ResolutionIsPixelsPerUnitOfTheSavedPages) {
    using Unit = platform::TiffResolution::Unit;
    const QSize picture(1280, 1024);
    const struct {
        StackCalibration calibration;
        QSize output;
        double x, y;
        Unit unit;
    } cases[] = {
        {{"mm", 0.5}, {1280, 1024}, 2.0, 2.0, Unit::None},
        {{"mm", 0.5}, {640, 1024}, 1.0, 2.0, Unit::None},  // stretched to half the width
        {{"cm", 0.25}, {1280, 512}, 4.0, 2.0, Unit::Centimeter},
        {{"in", 0.01}, {1280, 1024}, 100.0, 100.0, Unit::Inch},
        {{"ft", 2.0}, {1280, 1024}, 0.5, 0.5, Unit::None},
        {{"Pixels", 1.0}, {1280, 1024}, 0, 0, Unit::None},
        {{"Pixels", 0.5}, {1280, 1024}, 0, 0, Unit::None},
        {{"mm", -1.0}, {1280, 1024}, 0, 0, Unit::None},
    };
    for (const auto &c : cases) {
        const platform::TiffResolution r = StackResolution(c.calibration, picture, c.output);
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.calibration.unit.toStdString();
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.calibration.unit.toStdString();
        EXPECT_EQ(r.unit, c.unit) << c.calibration.unit.toStdString();
    }
    // An empty picture size gives 0 rather than a division by zero.
    EXPECT_EQ(StackResolution({"mm", 0.5}, QSize(), picture).x, 0) << "no picture to scale from";
}

// Buffers 13..24 form a ring with the trigger at 22, so frame n uses buffer 22 + n, wrapping past
// 24: frame 3 uses 13. Times are n / rate to six decimals: -2 / 500 = -0.004000.
TEST(StackMetadata, TheFrameTableAcrossFrameZeroGivesTimesAndBuffers) {
    camera::SegmentRecord segment;
    segment.FirstBuffer = 13;
    segment.LastBuffer = 24;
    segment.TriggerBuffer = 22;
    const QStringList lines = FrameTableLines(segment, -2, 3, 500);
    EXPECT_EQ(lines,
              (QStringList{"frame,time_s,buffer", "-2,-0.004000,20", "-1,-0.002000,21",
                           "0,0.000000,22", "1,0.002000,23", "2,0.004000,24", "3,0.006000,13"}));
    // To the microsecond at any rate; no time without a rate.
    EXPECT_EQ(FrameTableLines(segment, 1, 1, 2250).at(1), "1,0.000444,23");
    EXPECT_EQ(FrameTableLines(segment, -1, -1, 3).at(1), "-1,-0.333333,21");
    // With rate 0 the time column is left empty.
    EXPECT_EQ(FrameTableLines(segment, 0, 0, 0).at(1), "0,,22");
    // A first frame after the last gives only the header.
    EXPECT_EQ(FrameTableLines(segment, 1, 0, 500), QStringList{"frame,time_s,buffer"});

    // The table's path is the stack's path with a .csv extension.
    EXPECT_EQ(FrameTablePathFor("/r/shot.tif"), "/r/shot.csv");
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    // Lines are written joined by "\n", with a final "\n".
    ASSERT_TRUE(WriteFrameTable(path, lines.mid(0, 3)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("frame,time_s,buffer\n-2,-0.004000,20\n-1,-0.002000,21\n"));
    QString error;
    // A path in a missing folder fails and fills in the error text.
    EXPECT_FALSE(WriteFrameTable(dir.filePath("no/such/t.csv"), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
