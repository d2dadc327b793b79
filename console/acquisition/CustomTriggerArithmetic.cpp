/*
 * Pure arithmetic with no state; every rounding goes through camera::RoundToInt.
 */
#include "CustomTriggerArithmetic.h"

#include <algorithm>

#include "camera/Rounding.h"

namespace acquisition {

namespace {

int rounded(double x) {
    return static_cast<int>(camera::RoundToInt(x));
}

}  // namespace

int CustomTriggerFrames(int n, int toff, int &percent) {
    if (n <= 0)
        return toff;  // no segment: nothing to derive from
    if (percent == -1)
        percent = 100 - rounded(100.0 * toff / n);
    return n - rounded(n * percent / 100.0);
}

TriggerSplit SplitAt(int b, int n, double secondsPerFrame) {
    TriggerSplit s;
    s.BeforeFrames = b;
    s.AfterFrames = n - b - 1 < 0 ? 0 : n - b - 1;
    s.BeforeSeconds = static_cast<float>(b * secondsPerFrame);
    s.AfterSeconds = static_cast<float>(s.AfterFrames * secondsPerFrame);
    s.BeforePercent = n > 0 ? rounded(100.0 * b / n) : 0;
    s.AfterPercent = 100 - s.BeforePercent;
    return s;
}

int PositionForAfterFrames(int after, int n) {
    // The upper bound never drops below 0, so std::clamp gets lo ≤ hi even for negative n.
    return std::clamp(n - 1 - after, 0, std::max(n, 0));
}

int PositionForBeforePercent(int v, int n) {
    return rounded(v * static_cast<double>(n) / 100.0);
}

int PositionForAfterPercent(int v, int n) {
    return rounded(n - v * static_cast<double>(n) / 100.0);
}

int StartPosition(int n, int percent) {
    return percent < 0 ? 0 : rounded(n * percent / 100.0);
}

}  // namespace acquisition
