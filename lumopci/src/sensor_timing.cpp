/*
 * Decodes the sensor's timing registers into a readout window, frame period and exposure, and
 * writes power-up register values that decode back to the full sensor at its full rate. Each value
 * spans several consecutive registers that hold 6 bits apiece, least significant first;
 * registerValue and setRegisterValue are the only way in and out. decodeTiming picks the newer or
 * older scheme to fill rows, period and exposure, then decodes the shared column registers and
 * clamps the exposure. loadPowerUpTiming stores each value minus the offset the matching decoder
 * adds back.
 */
#include "sensor_timing.h"

#include <algorithm>
#include <cmath>

namespace lumopci {

// Reads from the highest register down, so regs[first] ends up in the lowest 6 bits; for example,
// regs[7] = 5 and regs[8] = 2 give (2 << 6) | 5 = 133.
uint32_t registerValue(const RegisterFile &regs, int first, int count) {
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 6) | (regs[first + i] & 0x3F);
    return v;
}

// Bits of value above 6 * count are dropped.
void setRegisterValue(RegisterFile &regs, int first, int count, uint32_t value) {
    for (int i = 0; i < count; ++i)
        regs[first + i] = (value >> (6 * i)) & 0x3F;
}

namespace {

// Shortest exposure the sensor makes: one row.
double oneRow(const ModelTraits &m) {
    return m.minRowClocks / m.sensorClock;
}

// Registers 11-12 hold the first column and 13-14 the last, in steps of columnStep after
// subtracting offset; for example, step 4, offset 0, values 10 and 20 give columns 40 up to 80. A
// window that ends at or before its start becomes one step wide.
void decodeColumns(const RegisterFile &regs, const ModelTraits &m, int offset, SensorTiming &t) {
    const int first = static_cast<int>(registerValue(regs, 11, 2)) - offset;
    const int last = static_cast<int>(registerValue(regs, 13, 2)) - offset;
    t.firstColumn = std::clamp(first * m.columnStep, 0, m.sensorWidth - m.columnStep);
    t.endColumn = std::clamp(last * m.columnStep, 0, m.sensorWidth);
    if (t.endColumn <= t.firstColumn)
        t.endColumn = t.firstColumn + m.columnStep;
}

// lastRow is never below firstRow, so rows() is at least 1.
void decodeRows(int first, int last, const ModelTraits &m, SensorTiming &t) {
    t.firstRow = std::clamp(first, 0, m.sensorHeight - 1);
    t.lastRow = std::clamp(last, t.firstRow, m.sensorHeight - 1);
}

// Newer scheme: the frame period and the exposure count rows of the
// model's row time.
SensorTiming decodeNewer(const RegisterFile &regs, const ModelTraits &m) {
    SensorTiming t;
    t.newScheme = true;
    decodeRows(static_cast<int>(registerValue(regs, 7, 2)),
               static_cast<int>(registerValue(regs, 9, 2)), m, t);
    // The readout of the window bounds how short a frame can be.
    const uint32_t periodRows = std::max<uint32_t>(registerValue(regs, 1, 3) + 1, t.rows() + 1);
    // The stored period is one less than the row count.
    t.framePeriod = periodRows * oneRow(m);
    t.exposure = registerValue(regs, 4, 3) * oneRow(m);
    return t;
}

// Older scheme: a row period in sensor clocks, and the exposure starting at
// a row and clock within the frame.
SensorTiming decodeOlder(const RegisterFile &regs, const ModelTraits &m) {
    SensorTiming t;
    t.newScheme = false;
    decodeRows(static_cast<int>(registerValue(regs, 3, 2)),
               static_cast<int>(registerValue(regs, 5, 2)), m, t);
    // The stored row period is three clocks short of the real one.
    const double rowClocks = registerValue(regs, 1, 2) + 3.0;
    t.framePeriod = rowClocks * t.rows() / m.sensorClock;
    const uint32_t start = registerValue(regs, 7, 4) << 1;  // bit 0 is not kept
    // The upper bits count rows from the start of the frame and the low 12 bits count clocks
    // within that row. The row is taken relative to the window's first row.
    const double startRow = static_cast<double>(start >> 12) - t.firstRow;
    const double startClocks = startRow * rowClocks + (start & 0xFFF);
    // The exposure runs from the start point to the end of the frame, less 64 clocks. For example,
    // 1000 clocks a row, 1000 rows and a 10 MHz clock give a 0.1 s frame; a start at row 50 gives
    // 0.1 - 50064 / 1e7 = 0.0949936 s.
    t.exposure = t.framePeriod - (startClocks + 64) / m.sensorClock;
    return t;
}

}  // namespace

SensorTiming decodeTiming(const RegisterFile &regs, const ModelTraits &model, bool newScheme,
                          int columnOffset) {
    SensorTiming t = newScheme ? decodeNewer(regs, model) : decodeOlder(regs, model);
    decodeColumns(regs, model, columnOffset, t);
    // The exposure is kept between one row and the whole frame, whatever the registers say.
    t.exposure = std::clamp(t.exposure, oneRow(model), t.framePeriod);
    return t;
}

void loadPowerUpTiming(RegisterFile &regs, const ModelTraits &m, bool newScheme, int columnOffset) {
    const int lastRow = m.sensorHeight - 1;
    const double period = 1.0 / m.fullFrameRate, exposure = std::min(0.001, period / 2);
    setRegisterValue(regs, 11, 2, columnOffset);
    // Makes the last column decode to the sensor's full width once the offset is subtracted.
    setRegisterValue(regs, 13, 2, m.sensorWidth / m.columnStep + columnOffset);
    if (newScheme) {
        const auto periodRows = static_cast<uint32_t>(std::lround(period / oneRow(m)));
        // Stored minus one because decodeNewer adds one back.
        setRegisterValue(regs, 1, 3, periodRows - 1);
        setRegisterValue(regs, 4, 3, static_cast<uint32_t>(exposure / oneRow(m)));
        setRegisterValue(regs, 7, 2, 0);
        setRegisterValue(regs, 9, 2, lastRow);
        return;
    }
    const int rows = lastRow + 1;
    const auto rowClocks = static_cast<uint32_t>(std::lround(m.sensorClock * period / rows));
    // Stored minus three, and the start point minus 64 clocks, undoing what decodeOlder adds.
    setRegisterValue(regs, 1, 2, rowClocks - 3);
    setRegisterValue(regs, 3, 2, 0);
    setRegisterValue(regs, 5, 2, lastRow);
    const auto startClocks =
        static_cast<uint32_t>(std::lround(m.sensorClock * (period - exposure)) - 64);
    // Splits the start into whole rows times 4096 plus leftover clocks, the layout decodeOlder
    // unpacks. The value is stored shifted right one bit, so its bit 0 is lost.
    const uint32_t start = (startClocks / rowClocks) * 4096 + startClocks % rowClocks;
    setRegisterValue(regs, 7, 4, start >> 1);
}

}  // namespace lumopci
