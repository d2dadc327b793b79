// The sensor's reading of its timing registers 1..14 in the two register
// schemes, and the power-up values that run the full sensor at its full rate.
#pragma once

#include <array>
#include <cstdint>

#include "model.h"

namespace lumopci {

using RegisterFile = std::array<uint8_t, 64>;

struct SensorTiming {
    bool newScheme = true;
    int firstRow = 0, lastRow = 0;       // inclusive sensor rows read out
    int firstColumn = 0, endColumn = 0;  // sensor columns, end exclusive
    double framePeriod = 0;              // seconds
    double exposure = 0;                 // seconds
    int rows() const { return lastRow - firstRow + 1; }
    int columns() const { return endColumn - firstColumn; }
    double frameRate() const { return framePeriod > 0 ? 1.0 / framePeriod : 0; }
};

// Value of consecutive 6-bit registers, least significant first.
uint32_t registerValue(const RegisterFile &regs, int first, int count);
// Writes value into consecutive 6-bit registers, least significant first.
void setRegisterValue(RegisterFile &regs, int first, int count, uint32_t value);

SensorTiming decodeTiming(const RegisterFile &regs, const ModelTraits &model, bool newScheme,
                          int columnOffset);

// Register contents after power-up or reset: full window at the full frame
// rate with a 1 ms exposure (half the frame when that is shorter).
void loadPowerUpTiming(RegisterFile &regs, const ModelTraits &model, bool newScheme,
                       int columnOffset);

}  // namespace lumopci
