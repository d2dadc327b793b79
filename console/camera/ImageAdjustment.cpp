/*
 * Turns gain, gamma and white balance choices into DAC values and grabber balance calls.
 * ApplyGain1280 only edits the table in memory and returns the channels the caller must then
 * program. ApplyBalance sends dark and bright balance straight to the grabber for a unit.
 */
#include "ImageAdjustment.h"

#include <algorithm>

#include "lumopci.h"

namespace camera {

QStringList GainNames() {
    return {QStringLiteral("0 db"), QStringLiteral("6 db"), QStringLiteral("12 db"),
            QStringLiteral("18 db")};
}

std::optional<double> GainDacValue1280(int index) {
    static constexpr double kValues[] = {1.0, 0.7, 0.4, 0.2};
    if (index < 0 || index > 3)
        return std::nullopt;
    return kValues[index];
}

std::vector<int> ApplyGain1280(DacTable &table, int index) {
    const auto value = GainDacValue1280(index);
    if (!value || !table.SetValue(0, *value))
        return {};
    // The quarter is rounded to float before it is stored. Gain 0.7 gives about 0.1749999970 for
    // entry 7, not exactly 0.175.
    const float quarter = static_cast<float>(table.Value(0) / 4.0);
    // If entry 0 was set but entry 7 is missing, only channel 0 is returned, so the caller
    // programs just what changed.
    if (!table.SetValue(7, static_cast<double>(quarter)))
        return {0};
    return {0, 7};
}

double GammaForIndex(int index) {
    static constexpr double kGamma[] = {1.0, 1.4, 1.8, 2.2};
    return index >= 0 && index < 4 ? kGamma[index] : 1.0;
}

QStringList WhiteBalanceNames() {
    return {QStringLiteral("OFF"), QStringLiteral("Tungsten"), QStringLiteral("Daylight"),
            QStringLiteral("Fluorescent"), QStringLiteral("User Defined")};
}

BalanceValues BrightBalance(int whiteBalance, bool mono, int userRed, int userGreen, int userBlue) {
    BalanceValues b;
    if (mono)
        return b;
    // All three targets share the preset's single target value.
    auto set = [&b](unsigned r, unsigned g, unsigned bl, unsigned target) {
        b.Reference = {r, g, bl};
        b.Target = {target, target, target};
    };
    switch (whiteBalance) {
        case 1:
            set(158, 107, 87, 158);
            break;
        case 2:
            set(255, 250, 190, 255);
            break;
        case 3:
            set(191, 220, 112, 220);
            break;
        case 4: {
            // Negative user components count as 0. For example, red -5, green 120 and blue 90 give
            // reference 0, 120, 90 and target 120.
            auto u = [](int v) { return static_cast<unsigned>(std::max(v, 0)); };
            const unsigned largest = std::max({u(userRed), u(userGreen), u(userBlue)});
            set(u(userRed), u(userGreen), u(userBlue), largest);
            break;
        }
        default:
            break;
    }
    return b;
}

double EffectiveGamma(double gamma) {
    return gamma == 0 ? 1.0 : gamma;
}

bool ApplyBalance(int unitMask, int whiteBalance, bool mono, int userRed, int userGreen,
                  int userBlue, double &gamma) {
    const unsigned zeros[3] = {0, 0, 0};
    // Dark balance gets the gamma as passed in, before 0 becomes 1.0. Both grabber calls are made
    // even when the first fails.
    const bool darkOk = pxd_setImageDarkBalance(unitMask, zeros, zeros, gamma) >= 0;
    gamma = EffectiveGamma(gamma);
    const BalanceValues b = BrightBalance(whiteBalance, mono, userRed, userGreen, userBlue);
    const bool brightOk =
        pxd_setImageBrightBalance(unitMask, b.Reference.data(), b.Target.data(), gamma) >= 0;
    return darkOk && brightOk;
}

}  // namespace camera
