// Sensor timing as register writes. The two timing schemes of the heads are
// computed here as plain data (which registers get which 6-bit values, with
// which pauses and error texts), so they can be checked without a head;
// TimingWriter sends such a plan over the serial line.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace camera {

struct RegisterWrite {
    int Register;
    int Value;  // 0..63
    bool operator==(const RegisterWrite &) const = default;
};

// The registers that receive one value, least significant 6 bits first.
std::vector<RegisterWrite> SplitIntoRegisters(int firstRegister, int count, std::int64_t value);

// One group of register writes that succeeds or fails as a whole.
struct RegisterGroup {
    std::vector<RegisterWrite> Writes;
    int PauseAfterEachWriteMs = 0;
    QString ErrorText;                  // shown (with dbon) when the group fails
    QString NoticeBefore;               // information shown (with dbon) before the group
    bool AbortOnFailure = false;        // a failure ends the whole update at once
    bool ReconfigureOnFailure = false;  // a failure reconfigures the serial port
};

struct TimingInputs {
    int AoiLeft = 0;
    int AoiTop = 0;
    int AoiRight = 0;
    int AoiBottom = 0;
    int ColumnStep = 10;
    int ColumnOffset = 0;
    double SensorClock = 0;
    int MinRowClocks = 1;
    int FrameRate = 0;
    int Shutter = 0;
    bool LowLight = false;
    int ModelType = 0;  // 1: the 512 model, which also gets its gain register
    int GainMode = 0;
};

// What a timing update sends, plus the figures it was derived from.
struct TimingPlan {
    std::vector<RegisterGroup> Groups;
    int FirstRow = 0;
    int LastRow = 0;
    int Rows = 0;               // newer scheme
    std::int64_t Period = 0;    // frame period (newer) or row period (older), in clocks
    std::int64_t Exposure = 0;  // exposure rows (newer) or exposure start value (older)
    float NearestFps = 0;       // newer scheme
};

// Frame rate and exposure (seconds) a timing update uses: 60 fps and 1/60 s
// in low light. A shutter of 0 or less has no exposure of its own; it gets
// the whole frame period.
int TimingFrameRate(const TimingInputs &in);
float TimingExposure(const TimingInputs &in);

// Register 18 code of the 512 model's gain modes 0..3; nothing otherwise.
std::optional<int> GainRegisterCode(int gainMode);

// Older scheme: row period, first and last row, exposure start.
TimingPlan OlderSchemeTiming(const TimingInputs &in);
// Newer scheme: frame period, exposure rows, first and last row.
TimingPlan NewerSchemeTiming(const TimingInputs &in);

}  // namespace camera
