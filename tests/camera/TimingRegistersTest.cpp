/*
 * Checks how a sensor window, frame rate and shutter become ordered register writes under the
 * newer and older timing schemes. Inputs1280 fills TimingInputs from the 1280 model's defaults,
 * and each scheme returns a TimingPlan with its derived rows, period and exposure. The plan's
 * Groups hold the (register, value) writes together with each group's error text, pause and
 * failure flags, and AllWrites flattens them in order. Values wider than six bits are spread over
 * several registers the way SplitIntoRegisters does, low bits first.
 */
#include <gtest/gtest.h>

#include "camera/ModelConstants.h"
#include "camera/TimingRegisters.h"

using camera::RegisterWrite;
using camera::TimingInputs;
using camera::TimingPlan;

namespace {

// Only the window, rate, shutter and the model's step, clock and minimum row clocks are set; every
// other TimingInputs field keeps its default until a test overrides it.
TimingInputs Inputs1280(int left, int top, int right, int bottom, int fps, int shutter) {
    const auto m = camera::ModelDefaults(camera::kModel1280).value();
    TimingInputs in;
    in.AoiLeft = left;
    in.AoiTop = top;
    in.AoiRight = right;
    in.AoiBottom = bottom;
    in.ColumnStep = m.ColumnStep;
    in.SensorClock = m.SensorClock;
    in.MinRowClocks = m.MinRowClocks;
    in.FrameRate = fps;
    in.Shutter = shutter;
    return in;
}

// The writes of a plan's groups, in order, each as (register, value).
std::vector<RegisterWrite> AllWrites(const TimingPlan &plan) {
    std::vector<RegisterWrite> all;
    for (const auto &g : plan.Groups)
        all.insert(all.end(), g.Writes.begin(), g.Writes.end());
    return all;
}

}  // namespace

// The first register takes bits 0–5 and the next takes bits 6–11, and so on for count registers.
// So 70 = 1·64 + 6 gives 6 then 1, 1024 = 16·64 gives 0, 16, 0, and 1023 = 15·64 + 63.
TEST(SplitIntoRegisters, LeastSignificantSixBitsFirst) {
    EXPECT_EQ(camera::SplitIntoRegisters(1, 2, 70), (std::vector<RegisterWrite>{{1, 6}, {2, 1}}));
    EXPECT_EQ(camera::SplitIntoRegisters(1, 3, 1024),
              (std::vector<RegisterWrite>{{1, 0}, {2, 16}, {3, 0}}));
    EXPECT_EQ(camera::SplitIntoRegisters(9, 2, 1023),
              (std::vector<RegisterWrite>{{9, 63}, {10, 15}}));
    // Bits beyond the registers given are dropped.
    EXPECT_EQ(camera::SplitIntoRegisters(11, 1, 70), (std::vector<RegisterWrite>{{11, 6}}));
}

TEST(NewerSchemeTiming, FullWindowAt500Fps) {
    const TimingPlan plan = camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 1023, 500, 1000));
    EXPECT_EQ(plan.FirstRow, 0);
    EXPECT_EQ(plan.LastRow, 1023);
    EXPECT_EQ(plan.Rows, 1024);
    EXPECT_EQ(plan.Period, 1025);
    EXPECT_FLOAT_EQ(plan.NearestFps, 500.0f);
    EXPECT_EQ(plan.Exposure, 512);

    // In order: registers 7–8 take first row 0, 9–10 last row 1023, 1–3 the period less one
    // (1024), and 4–6 the exposure 512. Registers 11–12 and 13–14 take the first and last column
    // divided by ColumnStep, 0 and 1280 / 10 = 128.
    EXPECT_EQ(AllWrites(plan), (std::vector<RegisterWrite>{{7, 0},
                                                           {8, 0},
                                                           {9, 63},
                                                           {10, 15},
                                                           {1, 0},
                                                           {2, 16},
                                                           {3, 0},
                                                           {4, 0},
                                                           {5, 8},
                                                           {6, 0},
                                                           {11, 0},
                                                           {12, 0},
                                                           {13, 0},
                                                           {14, 2}}));
}

// The first-row group pauses 50 ms per write and aborts on failure, unlike the last-row group. The
// frame-rate group asks for reconfiguration on failure, unlike the exposure group, and both post a
// notice of their computed value first.
TEST(NewerSchemeTiming, GroupsCarryTheirPausesAndMessages) {
    const TimingPlan plan = camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 1023, 500, 1000));
    ASSERT_EQ(plan.Groups.size(), 6u);
    const auto &first = plan.Groups[0];
    EXPECT_EQ(first.ErrorText, "Error setting first row.");
    EXPECT_EQ(first.PauseAfterEachWriteMs, 50);
    EXPECT_TRUE(first.AbortOnFailure);
    EXPECT_EQ(plan.Groups[1].ErrorText, "Error setting last row.");
    EXPECT_EQ(plan.Groups[1].PauseAfterEachWriteMs, 0);
    EXPECT_FALSE(plan.Groups[1].AbortOnFailure);
    EXPECT_EQ(plan.Groups[2].ErrorText, "Error setting frame rate.");
    EXPECT_TRUE(plan.Groups[2].ReconfigureOnFailure);
    EXPECT_EQ(plan.Groups[2].NoticeBefore, "nearestfps = 500");
    EXPECT_EQ(plan.Groups[3].ErrorText, "Error setting Exposure.");
    EXPECT_TRUE(
        plan.Groups[3].NoticeBefore.startsWith("requested EXP = 0.001  :  Calculated EXP = "))
        << plan.Groups[3].NoticeBefore.toStdString();
    EXPECT_FALSE(plan.Groups[3].ReconfigureOnFailure);
    EXPECT_EQ(plan.Groups[4].ErrorText, "Error setting first column.");
    EXPECT_EQ(plan.Groups[5].ErrorText, "Error setting last column.");
}

// Rows comes out as 767 − 256 = 511.
TEST(NewerSchemeTiming, WindowRowsAreLoweredToTheHeadsConvention) {
    // 1000 fps window rows 256..768: the last row register holds 767.
    const TimingPlan plan = camera::NewerSchemeTiming(Inputs1280(0, 256, 1280, 768, 1000, 2000));
    EXPECT_EQ(plan.FirstRow, 256);
    EXPECT_EQ(plan.LastRow, 767);
    EXPECT_EQ(plan.Rows, 511);
    // An odd first row moves both rows down by one.
    const TimingPlan odd = camera::NewerSchemeTiming(Inputs1280(0, 257, 1280, 769, 1000, 2000));
    EXPECT_EQ(odd.FirstRow, 256);
    EXPECT_EQ(odd.LastRow, 767);
}

// These inputs carry the 1280 model's clock and step and only their rows matter; from row 0,
// LastRow equals AoiBottom and Rows counts it, giving 512.
TEST(NewerSchemeTiming, WindowFromRowZeroKeepsItsLastRow) {
    // The 512 model's full window 0..511 and a custom window from row 0.
    TimingInputs in = Inputs1280(0, 0, 416, 511, 2250, 5000);
    EXPECT_EQ(camera::NewerSchemeTiming(in).LastRow, 511);
    EXPECT_EQ(camera::NewerSchemeTiming(in).Rows, 512);
    EXPECT_EQ(camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 700, 500, 1000)).LastRow, 700);
}

// The frame-rate registers take the period less one, 256 = 4·64, and the reported rate falls to
// about 1994.16, below the 2000 asked for. 2001 fps is programmed as asked and gets 256.
TEST(NewerSchemeTiming, TwoThousandFpsIsProgrammedAs1998) {
    const TimingPlan plan = camera::NewerSchemeTiming(Inputs1280(0, 384, 1280, 640, 2000, 4000));
    EXPECT_EQ(plan.Rows, 255);
    // 2000 fps would give a period of 256; 1998 gives 257.
    EXPECT_EQ(plan.Period, 257);
    EXPECT_NEAR(plan.NearestFps, 1994.163f, 0.01f);
    EXPECT_EQ(plan.Groups[2].Writes, (std::vector<RegisterWrite>{{1, 0}, {2, 4}, {3, 0}}));

    const TimingPlan at2001 = camera::NewerSchemeTiming(Inputs1280(0, 384, 1280, 640, 2001, 4000));
    EXPECT_EQ(at2001.Period, 256);
}

// Either limit falls back to the same period, 1025 for 1024 rows, instead of one derived from the
// rate.
TEST(NewerSchemeTiming, PeriodTooShortOrTooLongBecomesRowsPlusOne) {
    // 3000 fps cannot fit 1024 rows.
    EXPECT_EQ(camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 1023, 3000, 6000)).Period, 1025);
    // 10 fps would need more than 16384 row times.
    EXPECT_EQ(camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 1023, 10, 20)).Period, 1025);
}

// LowLight overrides the requested 1000 fps: 8542 row times give about 60 frames a second, and the
// exposure is 8542 − 2 = 8540 although the shutter asks for 1/10000 s.
TEST(NewerSchemeTiming, LowLightRunsAt60FpsWithASixtiethExposure) {
    TimingInputs in = Inputs1280(0, 0, 1280, 1023, 1000, 10000);
    in.LowLight = true;
    const TimingPlan plan = camera::NewerSchemeTiming(in);
    EXPECT_EQ(plan.Period, 8542);
    EXPECT_NEAR(plan.NearestFps, 60.0f, 0.01f);
    // The whole frame period, limited to two rows short of it.
    EXPECT_EQ(plan.Exposure, 8540);
}

TEST(NewerSchemeTiming, ShutterOfZeroExposesTheWholePeriod) {
    const TimingPlan plan = camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 1023, 500, 0));
    EXPECT_EQ(plan.Exposure, plan.Period - 2);
}

// Worked: 320 / 10 + 3 = 35 fits one register with 0 above it, and 960 / 10 + 3 = 99 = 1·64 + 35.
TEST(NewerSchemeTiming, ColumnsUseTheStepAndOffset) {
    TimingInputs in = Inputs1280(320, 0, 960, 1023, 500, 1000);
    in.ColumnOffset = 3;
    const TimingPlan plan = camera::NewerSchemeTiming(in);
    EXPECT_EQ(plan.Groups[4].Writes, (std::vector<RegisterWrite>{{11, 35}, {12, 0}}));
    EXPECT_EQ(plan.Groups[5].Writes, (std::vector<RegisterWrite>{{13, 35}, {14, 1}}));
}

// Here Period counts sensor clocks per row, and Exposure packs a row and a column as row · 4096 +
// column. Registers 1–2 take the row period less three. Registers 7–10 take the packed start
// shifted right: 508 · 4096 + 31 = 2080799 halves to 1040399 = 3·64³ + 62·64² + 0·64 + 15.
TEST(OlderSchemeTiming, FullWindowAt500Fps) {
    const TimingPlan plan = camera::OlderSchemeTiming(Inputs1280(0, 0, 1280, 1023, 500, 1000));
    EXPECT_EQ(plan.FirstRow, 0);
    EXPECT_EQ(plan.LastRow, 1023);
    EXPECT_EQ(plan.Period, 135);
    // Exposure starts on row 508, column 31 of the row period.
    EXPECT_EQ(plan.Exposure, 508 * 4096 + 31);

    ASSERT_EQ(plan.Groups.size(), 6u);
    EXPECT_EQ(plan.Groups[0].Writes, (std::vector<RegisterWrite>{{3, 0}, {4, 0}}));
    EXPECT_EQ(plan.Groups[0].ErrorText, "Error setting first row.");
    EXPECT_EQ(plan.Groups[0].PauseAfterEachWriteMs, 50);
    EXPECT_TRUE(plan.Groups[0].AbortOnFailure);
    EXPECT_EQ(plan.Groups[1].Writes, (std::vector<RegisterWrite>{{5, 63}, {6, 15}}));
    EXPECT_EQ(plan.Groups[1].ErrorText, "Error setting last row.");
    // Row period minus 3 = 132.
    EXPECT_EQ(plan.Groups[2].Writes, (std::vector<RegisterWrite>{{1, 4}, {2, 2}}));
    EXPECT_EQ(plan.Groups[2].ErrorText, "Error setting frame rate.");
    EXPECT_TRUE(plan.Groups[2].ReconfigureOnFailure);
    EXPECT_TRUE(plan.Groups[2].NoticeBefore.isEmpty());
    // The start value shifted right by one: 1040399 in four registers.
    EXPECT_EQ(plan.Groups[3].Writes,
              (std::vector<RegisterWrite>{{7, 15}, {8, 0}, {9, 62}, {10, 3}}));
    EXPECT_EQ(plan.Groups[3].ErrorText, "Error setting Exposure.");
    EXPECT_EQ(plan.Groups[4].Writes, (std::vector<RegisterWrite>{{11, 0}, {12, 0}}));
    EXPECT_EQ(plan.Groups[5].Writes, (std::vector<RegisterWrite>{{13, 0}, {14, 2}}));
}

// 134 is the 1280 model's MinRowClocks.
TEST(OlderSchemeTiming, RowPeriodNeverBelowTheMinimum) {
    // 1024 rows at 1000 fps would need 68 clocks per row: raised to 134.
    const TimingPlan plan = camera::OlderSchemeTiming(Inputs1280(0, 0, 1280, 1023, 1000, 2000));
    EXPECT_EQ(plan.Period, 134);
}

// With a three-row window at 500..502 and a 1/100000 s shutter, the start lands on the window's
// first row, 500, at column 1.
TEST(OlderSchemeTiming, ExposureStartBeyondTheWindowWraps) {
    const TimingPlan plan = camera::OlderSchemeTiming(Inputs1280(0, 500, 1280, 502, 500, 100000));
    EXPECT_EQ(plan.Period, 45784);
    EXPECT_EQ(plan.Exposure, 500 * 4096 + 1);
}

// For the 512 model both schemes append a seventh group that writes one gain code to register 18,
// taken from codes by GainMode. GainRegisterCode has no code for mode 4, and the 1280 model's plan
// stops at six groups.
TEST(TimingForThe512Model, GainCodeIsWrittenLast) {
    const auto m = camera::ModelDefaults(camera::kModel512).value();
    TimingInputs in;
    in.AoiRight = 416;
    in.AoiBottom = 511;
    in.ColumnStep = m.ColumnStep;
    in.SensorClock = m.SensorClock;
    in.MinRowClocks = m.MinRowClocks;
    in.FrameRate = 2250;
    in.Shutter = 5000;
    in.ModelType = camera::kModel512;
    const int codes[] = {1, 3, 0, 4};
    for (int mode = 0; mode < 4; ++mode) {
        in.GainMode = mode;
        for (const TimingPlan &plan :
             {camera::NewerSchemeTiming(in), camera::OlderSchemeTiming(in)}) {
            ASSERT_EQ(plan.Groups.size(), 7u);
            EXPECT_EQ(plan.Groups.back().Writes, (std::vector<RegisterWrite>{{18, codes[mode]}}));
        }
    }
    EXPECT_FALSE(camera::GainRegisterCode(4).has_value());
    // The 1280 model has no gain register.
    EXPECT_EQ(camera::NewerSchemeTiming(Inputs1280(0, 0, 1280, 1023, 500, 1000)).Groups.size(), 6u);
}
