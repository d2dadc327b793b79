/*
 * Checks the two camera models' default tables, half-to-even rounding and the helpers that place a
 * capture window on the sensor. Geometry turns a model's defaults into the SensorGeometry that
 * every window helper takes. The parameterised suites push each case through MaxWindowForRate or
 * ClampWindow and compare the resulting rectangle; for the rate cases they also compare the size
 * CapturedSize reports for it. The remaining tests pin CentreWindow, the PresetSizes list and
 * MaxRows1280 with worked values.
 */
#include <gtest/gtest.h>

#include "camera/ModelConstants.h"
#include "camera/Rounding.h"
#include "camera/SensorWindow.h"

using camera::TWindowRect;

namespace {

// value() throws std::bad_optional_access for a model without defaults; the cases here pass 0 and
// 1, while 2 and -1 have none.
camera::SensorGeometry Geometry(int modelType) {
    const auto m = camera::ModelDefaults(modelType).value();
    return {m.SensorWidth, m.SensorHeight, m.ColumnStep, m.FullFrameRate};
}

}  // namespace

TEST(ModelConstants, BothModelsAndNothingElse) {
    const auto m1280 = camera::ModelDefaults(camera::kModel1280).value();
    EXPECT_EQ(m1280.SensorClock, 68675000.0);
    EXPECT_EQ(m1280.SensorWidth, 1280);
    EXPECT_EQ(m1280.SensorHeight, 1024);
    EXPECT_EQ(m1280.FullFrameRate, 500);
    EXPECT_EQ(m1280.ColumnStep, 10);
    EXPECT_EQ(m1280.MinRowClocks, 134);
    EXPECT_EQ(m1280.DacFileName, "DefaultDac1280.bin");
    EXPECT_EQ(m1280.DacFileEntries, 10);
    EXPECT_EQ(m1280.DacChannels, 10);

    const auto m512 = camera::ModelDefaults(camera::kModel512).value();
    EXPECT_EQ(m512.SensorClock, 85000000.0);
    EXPECT_EQ(m512.SensorWidth, 416);
    EXPECT_EQ(m512.SensorHeight, 512);
    EXPECT_EQ(m512.FullFrameRate, 2250);
    EXPECT_EQ(m512.ColumnStep, 8);
    EXPECT_EQ(m512.MinRowClocks, 68);
    EXPECT_EQ(m512.DacFileName, "DefaultDac512.bin");
    EXPECT_EQ(m512.DacFileEntries, 14);
    EXPECT_EQ(m512.DacChannels, 14);

    EXPECT_FALSE(camera::ModelDefaults(2).has_value());
    EXPECT_FALSE(camera::ModelDefaults(-1).has_value());
}

// 2.4999 and 2.5001 show that only exact halves go to the even neighbour. RoundToInt(1e300) comes
// out as 9000000000000000000 rather than overflowing. TruncToInt drops the fraction towards zero,
// so -7.9 gives -7.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(camera::RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(camera::RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(camera::RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(camera::RoundHalfEven(2.4999), 2.0);
    EXPECT_EQ(camera::RoundHalfEven(2.5001), 3.0);
    EXPECT_EQ(camera::RoundToInt(1e300), INT64_C(9000000000000000000));
    EXPECT_EQ(camera::TruncToInt(-7.9), -7);
}

// model picks the Geometry, the next four fields go to MaxWindowForRate as they stand, and window
// and captured are the expected rectangle and its captured size.
struct MaxWindowCase {
    const char *what;
    int model;
    int frameRate;
    int cutRes;
    int cr;
    int defCamType;
    TWindowRect window;
    camera::ImageSize captured;
};

class MaxWindowForRateTest : public ::testing::TestWithParam<MaxWindowCase> {};

TEST_P(MaxWindowForRateTest, WindowAndCapturedSize) {
    const MaxWindowCase &c = GetParam();
    const TWindowRect w =
        camera::MaxWindowForRate(c.frameRate, c.cutRes, c.cr, c.defCamType, Geometry(c.model));
    EXPECT_EQ(w, c.window) << c.what << ": got " << w.Left << "," << w.Top << "," << w.Right << ","
                           << w.Bottom;
    EXPECT_EQ(camera::CapturedSize(w), c.captured) << c.what;
}

// At 1000 fps the 1280 model keeps 512 rows, centred as 256..768 with an exclusive bottom, while
// the full window from row 0 ends on the inclusive row 1023; both capture their full row count.
// cutRes 1 keeps 640 columns at 320..960, and cr 1 also halves the rows. The 512 model at 4500 fps
// keeps 256 of its 512 rows, and defCamType 1 cuts it to 416 x 416, starting on row 48.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxWindowForRateTest,
    ::testing::Values(
        MaxWindowCase{"1280 at 500 fps full", 0, 500, 0, 0, 0, {0, 0, 1280, 1023}, {1280, 1024}},
        MaxWindowCase{"1280 below full rate", 0, 100, 0, 0, 0, {0, 0, 1280, 1023}, {1280, 1024}},
        MaxWindowCase{"1280 at 1000 fps", 0, 1000, 0, 0, 0, {0, 256, 1280, 768}, {1280, 512}},
        MaxWindowCase{"cut half, CR 0", 0, 500, 1, 0, 0, {320, 0, 960, 1023}, {640, 1024}},
        MaxWindowCase{"cut half, CR 1", 0, 500, 1, 1, 0, {320, 256, 960, 768}, {640, 512}},
        MaxWindowCase{"cut quarter, CR 0", 0, 500, 2, 0, 0, {480, 0, 800, 1023}, {320, 1024}},
        MaxWindowCase{"cut quarter, CR 1", 0, 500, 2, 1, 0, {480, 384, 800, 640}, {320, 256}},
        // 510 rows put the top on row 257: the window starts on 256 and
        // loses its last row.
        MaxWindowCase{"odd top", 0, 1004, 0, 0, 0, {0, 256, 1280, 765}, {1280, 509}},
        MaxWindowCase{"512 at 100 fps", 1, 100, 0, 0, 0, {0, 0, 416, 511}, {416, 512}},
        MaxWindowCase{"512 at 100 fps capped", 1, 100, 0, 0, 1, {0, 48, 416, 464}, {416, 416}},
        MaxWindowCase{"512 at 4500 fps", 1, 4500, 0, 0, 0, {0, 128, 416, 384}, {416, 256}}));

struct ClampCase {
    const char *what;
    TWindowRect in;
    TWindowRect out;
};

class ClampWindowTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampWindowTest, KeepsTheWindowOnTheSensor) {
    const ClampCase &c = GetParam();
    const TWindowRect w = camera::ClampWindow(c.in, Geometry(0));
    EXPECT_EQ(w, c.out) << c.what << ": got " << w.Left << "," << w.Top << "," << w.Right << ","
                        << w.Bottom;
}

// All cases use the 1280 model, whose ColumnStep is 10: 325 and 967 snap down to 320 and 960. A
// left edge past the sensor becomes 1270, so one step remains before 1280, and a right edge not
// after the left becomes left plus one step. Rows clamp to 0..1023, with the bottom at least one
// past the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClampWindowTest,
    ::testing::Values(
        ClampCase{"columns snap down", {325, 100, 967, 200}, {320, 100, 960, 200}},
        ClampCase{"negative left", {-20, 100, 640, 200}, {0, 100, 640, 200}},
        ClampCase{"left beyond the sensor", {1300, 100, 1400, 200}, {1270, 100, 1280, 200}},
        ClampCase{"right not after left", {500, 100, 500, 200}, {500, 100, 510, 200}},
        ClampCase{"right beyond the sensor", {0, 100, 1500, 200}, {0, 100, 1280, 200}},
        ClampCase{"negative top", {0, -4, 640, 200}, {0, 0, 640, 200}},
        ClampCase{"top beyond the sensor", {0, 2000, 640, 2100}, {0, 1023, 640, 1024}},
        ClampCase{"bottom not after top", {0, 300, 640, 300}, {0, 300, 640, 301}},
        ClampCase{"bottom beyond the sensor", {0, 300, 640, 1100}, {0, 300, 640, 1024}},
        // From row 0 the bottom row is inclusive: never more rows than the
        // sensor has.
        ClampCase{"full sensor from row 0", {0, 0, 1280, 1024}, {0, 0, 1280, 1023}}));

TEST(CentreWindow, CentresTheRequestedSize) {
    const auto g = Geometry(0);
    // Worked: (1280 − 640) / 2 = 320 and (1024 − 480) / 2 = 272, so rows 272..752 with an
    // exclusive bottom capture exactly 480.
    EXPECT_EQ(camera::CentreWindow(640, 480, g), (TWindowRect{320, 272, 960, 752}));
    EXPECT_EQ(camera::CapturedSize(camera::CentreWindow(640, 480, g)),
              (camera::ImageSize{640, 480}));
    const TWindowRect full = camera::CentreWindow(1280, 1024, g);
    EXPECT_EQ(full, (TWindowRect{0, 0, 1280, 1023}));
    EXPECT_EQ(camera::CapturedSize(full), (camera::ImageSize{1280, 1024}));
    // Larger than the sensor: clamped.
    EXPECT_EQ(camera::CentreWindow(2000, 2000, g), (TWindowRect{0, 0, 1280, 1023}));
}

// Entries are width-major: widths 1280, 640, 420, 320, each with heights 1024, 510, 340, 250.
// Fractions below the whole size are rounded down to a multiple of the third argument: 512 becomes
// 510, 341 becomes 340 and 426 becomes 420.
TEST(PresetSizes, FractionsOfTheAppliedWindowEndingWithCustom) {
    const QStringList full = camera::PresetSizes(1280, 1024, 10);
    ASSERT_EQ(full.size(), 17);
    EXPECT_EQ(full[0], "1280 x 1024");
    EXPECT_EQ(full[1], "1280 x 510");
    EXPECT_EQ(full[2], "1280 x 340");
    EXPECT_EQ(full[3], "1280 x 250");
    EXPECT_EQ(full[4], "640 x 1024");
    EXPECT_EQ(full[8], "420 x 1024");
    EXPECT_EQ(full[15], "320 x 250");
    EXPECT_EQ(full.last(), "Custom");

    // Zero sizes and a repeat of the entry just added are left out.
    EXPECT_EQ(camera::PresetSizes(10, 80, 10),
              (QStringList{"10 x 80", "10 x 40", "10 x 20", "Custom"}));
    // In the 10 x 80 call above, widths 5 and smaller round down to 0 and are dropped, and 80 / 4
    // = 20 repeats the 26 → 20 just added. With a 0 x 0 window every size is dropped, leaving only
    // Custom.
    EXPECT_EQ(camera::PresetSizes(0, 0, 10), QStringList{"Custom"});
}

// The values fit 1024 × 500 / rate, capped at 1024 for rates at or below 500; for example, 3000
// fps gives 170.67, which rounds to 171.
TEST(MaxRows1280, RowsForAFrameRate) {
    EXPECT_EQ(camera::MaxRows1280(500), 1024);
    EXPECT_EQ(camera::MaxRows1280(250), 1024);
    EXPECT_EQ(camera::MaxRows1280(1000), 512);
    EXPECT_EQ(camera::MaxRows1280(3000), 171);
    // 62.5 rows: the half goes to the even neighbour.
    EXPECT_EQ(camera::MaxRows1280(8192), 62);
}
