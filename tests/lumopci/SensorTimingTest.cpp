// The head's reading of the timing registers, fed with the values the
// console computes for its documented examples.
#include <gtest/gtest.h>

#include <cmath>

#include "sensor_timing.h"

namespace {

using namespace lumopci;

// The console's inputs for one timing programming; program turns them into register contents,
// which decodeTiming must read back as the expected window, rate and exposure.
struct Request {
    HeadModel model;
    bool newScheme;
    int frameRate;
    double exposure;               // seconds
    int top, bottom, left, right;  // window fields as the console keeps them
};

// The console's register programming for both schemes.
RegisterFile program(const Request &r) {
    const ModelTraits &m = traitsOf(r.model);
    RegisterFile regs{};
    int f = r.top, l = r.bottom;
    // An odd first row moves down to the even row before it, and the last row moves with it, so
    // the height is kept: rows 257 to 500 become 256 to 499.
    if (f % 2)
        --f, --l;
    // Column fields are stored in units of the model's column step. Each value is written as
    // six-bit pieces from the given register upward, least significant first, as the last test
    // checks.
    setRegisterValue(regs, 11, 2, r.left / m.columnStep);
    setRegisterValue(regs, 13, 2, r.right / m.columnStep);
    if (r.newScheme) {
        // In the newer scheme the bottom field is stepped back unless it is 1023: 256..768 is read
        // out as 256..767, and the 512 head's 511 becomes 510.
        if (l != 1023)
            --l;
        // A window that starts at row 0 counts one extra row.
        const int rows = l - f + (f == 0 ? 1 : 0);
        // 2000 fps is programmed as 1998; for the 1280 head the period then rounds to 257 row
        // times rather than 256.
        const int fr = r.frameRate == 2000 ? 1998 : r.frameRate;
        // Frame period in row times, rounded to nearest. With the clock and row clocks the
        // expected values assume, 68675000 / 500 / 134 gives 1025 for the first case.
        long p = static_cast<long>(m.sensorClock / fr / m.minRowClocks + 0.5);
        // A period shorter than the window plus one row, or above 16384, falls back to the window
        // plus one row.
        if (p < rows + 1 || p > 16384)
            p = rows + 1;
        // The frame rate the rounded period really gives, so the exposure is counted at that rate:
        // 1025 row times give exactly 500 fps.
        const float nearest = static_cast<float>(m.sensorClock / p / m.minRowClocks);
        // Exposure in rows, truncated and capped at two rows below the period: 1025 * 0.001 * 500
        // = 512.5 gives 512.
        long x =
            std::min<long>(static_cast<long>(p * static_cast<float>(r.exposure) * nearest), p - 2);
        setRegisterValue(regs, 1, 3, p - 1);
        setRegisterValue(regs, 4, 3, x);
        setRegisterValue(regs, 7, 2, f);
        setRegisterValue(regs, 9, 2, l);
        return regs;
    }
    // In the older scheme the period is clocks per row, at least the model's minimum: 68675000 /
    // 500 / 1024 + 0.5 rounds to 135.
    const long p =
        std::max<long>(std::lrint(m.sensorClock / r.frameRate / (l - f + 1) + 0.5), m.minRowClocks);
    setRegisterValue(regs, 1, 2, p - 3);
    setRegisterValue(regs, 3, 2, f);
    setRegisterValue(regs, 5, 2, l);
    // Exposure start as a clock offset, less 64: 68675000 * 0.001 + 0.5 rounds to 68676, giving
    // 68612. If the exposure fills the frame, the offset becomes one row period less 64.
    long o = std::lrint(m.sensorClock * (1.0 / r.frameRate - r.exposure) + 0.5) - 64;
    if (o <= 0)
        o = p - 64;
    // The offset splits into a row and a column: 68612 / 135 rounds to row 508, and the remainder
    // 32 is the column.
    long row = f + std::lrint(static_cast<double>(o) / p), col = o % p;
    // A row past the window wraps to the first row at column 1.
    if (row > l)
        row = f, col = 1;
    // Row and column are packed as row * 4096 + column, then halved, into four pieces.
    setRegisterValue(regs, 7, 4, (row * 4096 + col) >> 1);
    return regs;
}

// One worked example: a request and the window, rate and exposure that decodeTiming must give for
// it.
struct Case {
    const char *name;
    Request request;
    int firstRow, lastRow, firstColumn, endColumn;
    double frameRate, exposure;  // expected, 0.2 % tolerance
};

class TimingDecode : public ::testing::TestWithParam<Case> {};

TEST_P(TimingDecode, MatchesWhatTheConsoleProgrammed) {
    const Case &c = GetParam();
    const SensorTiming t =
        decodeTiming(program(c.request), traitsOf(c.request.model), c.request.newScheme, 0);
    EXPECT_EQ(t.firstRow, c.firstRow);
    EXPECT_EQ(t.lastRow, c.lastRow);
    EXPECT_EQ(t.firstColumn, c.firstColumn);
    EXPECT_EQ(t.endColumn, c.endColumn);
    // Rate and exposure come from rounded register counts, so they are compared within 0.2 % of
    // the expected value.
    EXPECT_NEAR(t.frameRate(), c.frameRate, c.frameRate * 0.002);
    EXPECT_NEAR(t.exposure, c.exposure, c.exposure * 0.002);
}

// Each case is named by its name field, so names must stay unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Examples, TimingDecode,
                         ::testing::Values(
                             // Full frame: rows 0..1023, 1024 rows, exactly 500 fps.
                             Case{"m1280_500fps_newer",
                                  {HeadModel::M1280, true, 500, 0.001, 0, 1023, 0, 1280},
                                  0,
                                  1023,
                                  0,
                                  1280,
                                  500.0,
                                  512 * 134 / 68675000.0},
                             // 512 rows centred: 256..768 exclusive, read out as rows 256..767.
                             Case{"m1280_1000fps_newer",
                                  {HeadModel::M1280, true, 1000, 0.0005, 256, 768, 0, 1280},
                                  256,
                                  767,
                                  0,
                                  1280,
                                  68675000.0 / 513 / 134,
                                  256 * 134 / 68675000.0},
                             Case{"m1280_2000fps_as_1998",
                                  {HeadModel::M1280, true, 2000, 0.0002, 384, 640, 0, 1280},
                                  384,
                                  639,
                                  0,
                                  1280,
                                  68675000.0 / 257 / 134,
                                  102 * 134 / 68675000.0},
                             Case{"m1280_half_cut_columns",
                                  {HeadModel::M1280, true, 500, 0.001, 0, 1023, 320, 960},
                                  0,
                                  1023,
                                  320,
                                  960,
                                  500.0,
                                  512 * 134 / 68675000.0},
                             Case{"m512_2250fps_newer",
                                  {HeadModel::M512, true, 2250, 0.000125, 0, 511, 0, 416},
                                  0,
                                  510,
                                  0,
                                  416,
                                  85e6 / 556 / 68,
                                  156 * 68 / 85e6},
                             Case{"m1280_500fps_older",
                                  {HeadModel::M1280, false, 500, 0.001, 0, 1023, 0, 1280},
                                  0,
                                  1023,
                                  0,
                                  1280,
                                  68675000.0 / 135 / 1024,
                                  135 * 1024 / 68675000.0 - (508 * 135 + 32 + 64) / 68675000.0},
                             Case{"m1280_1000fps_older",
                                  {HeadModel::M1280, false, 1000, 0.0005, 256, 768, 0, 1280},
                                  256,
                                  768,
                                  0,
                                  1280,
                                  68675000.0 / 134 / 513,
                                  134 * 513 / 68675000.0 - (256 * 134 + 104 + 64) / 68675000.0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The power-up registers must decode to the whole sensor at the model's full rate within 1 %. The
// exposure must be 1 ms or half the frame period, whichever is shorter, within 2 %.
TEST(TimingDecode, PowerUpValuesRunTheFullSensorAtFullRate) {
    for (HeadModel model : {HeadModel::M1280, HeadModel::M512})
        for (bool scheme : {true, false}) {
            const ModelTraits &m = traitsOf(model);
            RegisterFile regs{};
            loadPowerUpTiming(regs, m, scheme, 3);
            const SensorTiming t = decodeTiming(regs, m, scheme, 3);
            EXPECT_EQ(t.rows(), m.sensorHeight);
            EXPECT_EQ(t.columns(), m.sensorWidth);
            EXPECT_NEAR(t.frameRate(), m.fullFrameRate, m.fullFrameRate * 0.01);
            const double exposure = std::min(0.001, 0.5 / m.fullFrameRate);
            EXPECT_NEAR(t.exposure, exposure, exposure * 0.02);
        }
}

// 0x2ABCD splits into 0x0D, 0x2F and 0x2A in registers 1 to 3, and it reads back whole.
TEST(TimingDecode, SixBitPiecesLeastSignificantFirst) {
    RegisterFile regs{};
    setRegisterValue(regs, 1, 3, 0x2ABCD);
    EXPECT_EQ(regs[1], 0x0D);
    EXPECT_EQ(regs[2], 0x2F);
    EXPECT_EQ(regs[3], 0x2A);
    EXPECT_EQ(registerValue(regs, 1, 3), 0x2ABCDu);
}

}  // namespace
