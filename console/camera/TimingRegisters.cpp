/*
 * Turns a camera's timing inputs into a TimingPlan of grouped 6-bit register writes for either of
 * the heads' two timing schemes, without touching a head. Both schemes take the frame rate and
 * exposure from TimingFrameRate and TimingExposure and move an odd first row down to an even one.
 * They then append the first-row, last-row, rate and exposure groups, then the shared column
 * groups and, for ModelType 1 only, the gain group. The groups are sent in the order they are
 * pushed, so the first-row group's abort flag can stop an update before any other register is
 * written.
 */
#include "TimingRegisters.h"

#include <algorithm>

#include "Rounding.h"

namespace camera {

namespace {

// Number texts of the diagnostic boxes: singles with their own precision.
QString SingleText(float v) {
    // Seven significant digits, about what a float holds, so a notice does not show the noise of
    // widening the float to double.
    return QString::number(static_cast<double>(v), 'g', 7);
}
QString DoubleText(double v) {
    return QString::number(v, 'g', 15);
}

RegisterGroup Group(std::vector<RegisterWrite> writes, const char *error) {
    RegisterGroup g;
    g.Writes = std::move(writes);
    g.ErrorText = QString::fromLatin1(error);
    return g;
}

// First and last column; the same in both schemes.
void AddColumnGroups(const TimingInputs &in, TimingPlan &plan) {
    // A step of 0 or less is treated as 1 so the division cannot fault; e.g. left 200, step 10 and
    // offset 0 give first column 20.
    const int step = in.ColumnStep > 0 ? in.ColumnStep : 1;
    const int first = in.AoiLeft / step + in.ColumnOffset;
    const int last = in.AoiRight / step + in.ColumnOffset;
    plan.Groups.push_back(Group(SplitIntoRegisters(11, 2, first), "Error setting first column."));
    plan.Groups.push_back(Group(SplitIntoRegisters(13, 2, last), "Error setting last column."));
}

void AddGainGroup(const TimingInputs &in, TimingPlan &plan) {
    if (in.ModelType != 1)
        return;
    const auto code = GainRegisterCode(in.GainMode);
    if (!code)
        return;
    // The empty error text means a failed gain write shows no error box, though it still makes
    // WriteTimingPlan return -1.
    plan.Groups.push_back(Group({{18, *code}}, ""));
}

RegisterGroup FirstRowGroup(std::vector<RegisterWrite> writes) {
    RegisterGroup g = Group(std::move(writes), "Error setting first row.");
    // Being the first group pushed in both schemes, its AbortOnFailure ends the update before any
    // other register is touched; each of its writes is followed by a 50 ms pause.
    g.PauseAfterEachWriteMs = 50;
    g.AbortOnFailure = true;
    return g;
}

}  // namespace

std::vector<RegisterWrite> SplitIntoRegisters(int firstRegister, int count, std::int64_t value) {
    std::vector<RegisterWrite> writes;
    for (int i = 0; i < count; ++i)
        writes.push_back({firstRegister + i, static_cast<int>((value >> (6 * i)) & 0x3F)});
    return writes;
}

int TimingFrameRate(const TimingInputs &in) {
    const int fr = in.LowLight ? 60 : in.FrameRate;
    // Low light forces 60 fps; a rate of 0 or less becomes 1, so the later divisions by the rate
    // stay defined.
    return std::max(fr, 1);
}

float TimingExposure(const TimingInputs &in) {
    if (in.LowLight)
        return 1.0f / 60.0f;
    if (in.Shutter > 0)
        return static_cast<float>(1.0 / in.Shutter);
    // Without a shutter the exposure is one whole frame period, e.g. 1/50 s at 50 fps.
    return static_cast<float>(1.0 / TimingFrameRate(in));
}

std::optional<int> GainRegisterCode(int gainMode) {
    // Gain modes 0..3 map to codes 1, 3, 0, 4; e.g. mode 2 writes 0 to register 18.
    static constexpr int kCodes[] = {1, 3, 0, 4};
    if (gainMode < 0 || gainMode > 3)
        return std::nullopt;
    return kCodes[gainMode];
}

TimingPlan OlderSchemeTiming(const TimingInputs &in) {
    TimingPlan plan;
    const int fr = TimingFrameRate(in);
    const float e = TimingExposure(in);

    int f = in.AoiTop;
    int l = in.AoiBottom;
    // An odd first row moves the whole window up by one row so that it starts on an even row: top
    // 101 and bottom 600 become rows 100 and 599.
    if (f % 2 != 0) {
        f -= 1;
        l -= 1;
    }
    plan.FirstRow = f;
    plan.LastRow = l;
    plan.Groups.push_back(FirstRowGroup(SplitIntoRegisters(3, 2, f)));
    plan.Groups.push_back(Group(SplitIntoRegisters(5, 2, l), "Error setting last row."));

    const int rowsSpanned = std::max(l - f + 1, 1);
    // Row period in sensor clocks for the chosen frame rate spread over the rows spanned, then
    // raised to at least MinRowClocks; the rate registers receive p - 3.
    std::int64_t p = RoundToInt(in.SensorClock / fr / rowsSpanned + 0.5);
    p = std::max<std::int64_t>(p, in.MinRowClocks);
    plan.Period = p;
    RegisterGroup rate = Group(SplitIntoRegisters(1, 2, p - 3), "Error setting frame rate.");
    rate.ReconfigureOnFailure = true;
    plan.Groups.push_back(rate);

    std::int64_t o = RoundToInt(in.SensorClock * (1.0 / fr - static_cast<double>(e)) + 0.5) - 64;
    // When the exposure fills the whole frame, as with no shutter, the offset comes out negative,
    // so it falls back to one row period less 64.
    if (o <= 0)
        o = p - 64;
    std::int64_t r = f + RoundToInt(static_cast<double>(o) / static_cast<double>(p));
    std::int64_t q = o % p;
    // An exposure start that lands past the last row is pulled back to the first row, with 1 as
    // the value within the row.
    if (r > l) {
        r = f;
        q = 1;
    }
    const std::int64_t start = r * 4096 + q;
    plan.Exposure = start;
    // The row sits above bit 12 (times 4096) and the value within the row below it; the sum is
    // halved and spread over four registers.
    plan.Groups.push_back(Group(SplitIntoRegisters(7, 4, start >> 1), "Error setting Exposure."));

    AddColumnGroups(in, plan);
    AddGainGroup(in, plan);
    return plan;
}

TimingPlan NewerSchemeTiming(const TimingInputs &in) {
    TimingPlan plan;
    int fr = TimingFrameRate(in);
    const float e = TimingExposure(in);

    int f = in.AoiTop;
    int l = in.AoiBottom;
    if (f % 2 != 0) {
        f -= 1;
        l -= 1;
    }
    // An exclusive bottom becomes the last row. A window from row 0 already
    // ends on its last row (1023 on the full 1280 sensor, 511 on the 512
    // model's), so lowering it would lose a row the grabber waits for.
    if (in.AoiTop != 0 && l != 1023)
        l -= 1;
    // A window from row 0 counts one extra row: top 0, bottom 511 gives 512 rows, while top 100,
    // bottom 600 gives rows 100..599 and Rows 499.
    const int rows = l - f + (f == 0 ? 1 : 0);
    plan.FirstRow = f;
    plan.LastRow = l;
    plan.Rows = rows;
    plan.Groups.push_back(FirstRowGroup(SplitIntoRegisters(7, 2, f)));
    plan.Groups.push_back(Group(SplitIntoRegisters(9, 2, l), "Error setting last row."));

    // The head cannot run at exactly 2000 frames per second.
    if (fr == 2000)
        fr = 1998;
    const int minRowClocks = std::max(in.MinRowClocks, 1);
    std::int64_t period = TruncToInt(in.SensorClock / fr / minRowClocks + 0.5);
    // A period shorter than rows + 1 or above 0x4000 is replaced by rows + 1.
    if (period < rows + 1 || period > 0x4000)
        period = rows + 1;
    period = std::max<std::int64_t>(period, 1);
    // The rate the chosen period really gives; it is shown in the rate notice and scales the
    // exposure rows below.
    const float nearestFps =
        static_cast<float>(in.SensorClock / static_cast<double>(period) / minRowClocks);
    plan.Period = period;
    plan.NearestFps = nearestFps;

    RegisterGroup rate = Group(SplitIntoRegisters(1, 3, period - 1), "Error setting frame rate.");
    rate.ReconfigureOnFailure = true;
    rate.NoticeBefore = QStringLiteral("nearestfps = ") + SingleText(nearestFps);
    plan.Groups.push_back(rate);

    std::int64_t x = TruncToInt(static_cast<double>(period) * static_cast<double>(e) *
                                static_cast<double>(nearestFps));
    // Exposure rows are kept between 0 and period - 2.
    x = std::min(x, period - 2);
    x = std::max<std::int64_t>(x, 0);
    plan.Exposure = x;
    RegisterGroup exposure = Group(SplitIntoRegisters(4, 3, x), "Error setting Exposure.");
    // The exposure in seconds that the chosen rows give back, shown beside the requested one so
    // that any rounding loss is visible.
    const double calculated = (1.0 / fr) / static_cast<double>(period) * static_cast<double>(x);
    exposure.NoticeBefore = QStringLiteral("requested EXP = ") + SingleText(e) +
                            QStringLiteral("  :  Calculated EXP = ") + DoubleText(calculated);
    plan.Groups.push_back(exposure);

    AddColumnGroups(in, plan);
    AddGainGroup(in, plan);
    return plan;
}

}  // namespace camera
