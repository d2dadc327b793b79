// Gain and white balance settings of a head, as tables and the values they
// hand to the DACs and to the grabber's colour balance.
#pragma once

#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "DacTable.h"

namespace camera {

// The gain list, index 0..3.
QStringList GainNames();

// 1280 model: the value DAC entry 0 takes for a gain index.
std::optional<double> GainDacValue1280(int index);

// 1280 model gain: entry 0 takes the table value and entry 7 a quarter of it
// (single precision). Returns the channels to program, in order; none for an
// index outside the list or a table without those entries.
std::vector<int> ApplyGain1280(DacTable &table, int index);

// White balance preset names, index 0..4.
QStringList WhiteBalanceNames();

struct BalanceValues {
    std::array<unsigned, 3> Reference{0, 0, 0};
    std::array<unsigned, 3> Target{0, 0, 0};
    bool operator==(const BalanceValues &) const = default;
};

// The bright-balance reference and target for a white balance index. A
// monochrome head gets zeros whatever the index; "User Defined" (4) uses the
// user's reference and its largest component as target; an unknown index
// gives zeros.
BalanceValues BrightBalance(int whiteBalance, bool mono, int userRed, int userGreen, int userBlue);

// Gamma of a gamma list entry "1", "1.4", "1.8", "2.2" by index; 1.0 for any
// other index.
double GammaForIndex(int index);

// Gamma handed to the bright balance: 0 means 1.0.
double EffectiveGamma(double gamma);

// Hands dark balance (zeros, with gamma as it is), then white balance and
// gamma to the grabber for a unit. gamma becomes 1.0 when it was 0. Returns
// false when either grabber call failed.
bool ApplyBalance(int unitMask, int whiteBalance, bool mono, int userRed, int userGreen,
                  int userBlue, double &gamma);

}  // namespace camera
