// Rounding as the camera arithmetic uses it: "rounded" means to the nearest
// integer with halves going to the even neighbour, independent of the
// floating-point environment's current rounding mode.
#pragma once

#include <cmath>
#include <cstdint>

namespace camera {

inline double RoundHalfEven(double x) {
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Rounded (halves to even) and brought into the 64-bit integer range, so an
// out-of-range intermediate never becomes undefined behaviour.
inline std::int64_t RoundToInt(double x) {
    if (std::isnan(x))
        return 0;
    const double r = RoundHalfEven(x);
    if (r >= 9.0e18)
        return INT64_C(9000000000000000000);
    if (r <= -9.0e18)
        return -INT64_C(9000000000000000000);
    return static_cast<std::int64_t>(r);
}

// Fraction dropped, with the same range guard.
inline std::int64_t TruncToInt(double x) {
    if (std::isnan(x))
        return 0;
    const double t = std::trunc(x);
    if (t >= 9.0e18)
        return INT64_C(9000000000000000000);
    if (t <= -9.0e18)
        return -INT64_C(9000000000000000000);
    return static_cast<std::int64_t>(t);
}

}  // namespace camera
