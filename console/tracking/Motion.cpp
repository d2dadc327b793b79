#include "Motion.h"

#include <algorithm>
#include <cmath>

namespace tracking {

std::vector<Derivatives> LocalQuadraticFit(const std::vector<double> &values, double interval,
                                           int k) {
    const int n = static_cast<int>(values.size());
    std::vector<Derivatives> out(values.size());
    if (n < 3 || !(interval > 0))
        return out;
    k = std::max(k, 1);
    for (int i = 0; i < n; ++i) {
        // The window around i, cut at the ends but never below three frames.
        int lo = std::max(0, i - k), hi = std::min(n - 1, i + k);
        while (hi - lo < 2) {
            if (lo > 0)
                --lo;
            else
                ++hi;
        }
        // y = a + b s + c s^2 in frames s from i: the normal equations.
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, y0 = 0, y1 = 0, y2 = 0;
        for (int j = lo; j <= hi; ++j) {
            const double s = j - i, y = values[static_cast<std::size_t>(j)] -
                                        values[static_cast<std::size_t>(i)];
            s0 += 1;
            s1 += s;
            s2 += s * s;
            s3 += s * s * s;
            s4 += s * s * s * s;
            y0 += y;
            y1 += s * y;
            y2 += s * s * y;
        }
        // Cramer's rule on [s0 s1 s2; s1 s2 s3; s2 s3 s4] (a, b, c) = (y0, y1, y2).
        const double det =
            s0 * (s2 * s4 - s3 * s3) - s1 * (s1 * s4 - s3 * s2) + s2 * (s1 * s3 - s2 * s2);
        if (det == 0)
            continue;
        const double b =
            (s0 * (y1 * s4 - s3 * y2) - y0 * (s1 * s4 - s3 * s2) + s2 * (s1 * y2 - y1 * s2)) / det;
        const double c =
            (s0 * (s2 * y2 - y1 * s3) - s1 * (s1 * y2 - y1 * s2) + y0 * (s1 * s3 - s2 * s2)) / det;
        out[static_cast<std::size_t>(i)] = {b / interval, 2 * c / (interval * interval)};
    }
    return out;
}

std::vector<double> Unwrapped(const std::vector<double> &degrees) {
    std::vector<double> out = degrees;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const double turns = std::round((out[i] - out[i - 1]) / 360.0);
        out[i] -= 360.0 * turns;
    }
    return out;
}

}  // namespace tracking
