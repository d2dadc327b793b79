#include "ChangeDetector.h"

#include <algorithm>

namespace acquisition {

namespace {
// Pixels counted in one go before the running total is looked at: small
// enough that a crossing stops the count early, large enough for the
// compiler to count many pixels at once.
constexpr std::size_t kBlock = 4096;
}  // namespace

std::int64_t RequiredActivePixels(std::int64_t pixels, int areaPercent) {
    const std::int64_t percent = std::clamp(areaPercent, 1, 100);
    return std::max<std::int64_t>(1, (pixels * percent + 99) / 100);
}

std::size_t ActivePixels(const std::uint8_t *before, const std::uint8_t *after, std::size_t count,
                         int level) {
    const int l = std::clamp(level, 1, 255);
    std::size_t active = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int a = before[i], b = after[i];
        active += (a > b ? a - b : b - a) >= l;
    }
    return active;
}

ChangeDetector::ChangeDetector(std::size_t pixels, int level, int areaPercent)
    : pixels_(pixels),
      level_(std::clamp(level, 1, 255)),
      required_(RequiredActivePixels(static_cast<std::int64_t>(pixels), areaPercent)) {}

bool ChangeDetector::Differs(const std::uint8_t *before, const std::uint8_t *after) const {
    std::int64_t active = 0;
    for (std::size_t at = 0; at < pixels_; at += kBlock) {
        const std::size_t n = std::min(kBlock, pixels_ - at);
        active += static_cast<std::int64_t>(ActivePixels(before + at, after + at, n, level_));
        if (active >= required_)
            return true;
    }
    return false;
}

}  // namespace acquisition
