/*
 * Computes how far the capture's ring has moved past the last compared buffer, and how many
 * buffers a catch-up keeps.
 */
#include "ImageTriggerRing.h"

#include <algorithm>
#include <cmath>

#include "ArmArithmetic.h"

namespace acquisition {

namespace {
// The ring's time a catch-up leaves before the oldest buffer it keeps.
constexpr double kCatchUpSlackSeconds = 0.01;
}  // namespace

// Example: 64 buffers at 1000 fps gives reachable 61 and slack 10, so 51 are kept. A 4-buffer ring
// gives 0.
int KeptAtCatchUp(int ringBuffers, double frameRate) {
    constexpr int margin = RingFollower::kRingMargin;
    const int reachable = ringBuffers - 1 - margin;
    const int slack = std::clamp(static_cast<int>(std::lround(frameRate * kCatchUpSlackSeconds)),
                                 margin, std::max(margin, reachable / 2));
    return std::max(0, reachable - slack);
}

RingFollower::RingFollower(int first, int last, double frameRate)
    : first_(first), n_(std::max(1, last - first + 1)), frameRate_(frameRate > 0 ? frameRate : 1) {}

int RingFollower::Back(int buffer, int count) const {
    // Both modulos make negative steps wrap: with first 0 and n 8, Back(1, 3) is 6.
    return first_ + ((buffer - first_ - count) % n_ + n_) % n_;
}

int RingFollower::Advanced(int from, int to) const {
    return BuffersAdvanced(from, to, first_, first_ + n_ - 1);
}

void RingFollower::Start(int newest, double seconds) {
    seen_ = newest;
    age_ = 0;
    lastLook_ = seconds;
}

void RingFollower::Look(int newest, double seconds) {
    const double byClock = (seconds - lastLook_) * frameRate_;
    const int moved = Advanced(seen_, newest);
    // Once the clock says nearly a ring has passed, the buffer difference may have wrapped, so the
    // age grows by at least the frames the clock counts.
    age_ += byClock < n_ - kRingMargin ? moved : std::max(moved, static_cast<int>(byClock) + 1);
    seen_ = newest;
    lastLook_ = seconds;
}

}  // namespace acquisition
