// Velocity and acceleration of a track: at each frame, a quadratic in time
// fitted (least squares) to the positions of the 2k + 1 frames around it,
// whose slope and curvature there are the velocity and the acceleration.
// Unlike plain differences this does not amplify the noise of the
// positions. At the ends of a track the window holds the frames there are
// (at least three); a track of fewer than three frames has neither.
#pragma once

#include <optional>
#include <vector>

namespace tracking {

inline constexpr int kSmallestSmoothing = 1;
inline constexpr int kLargestSmoothing = 10;
inline constexpr int kDefaultSmoothing = 2;

struct Derivatives {
    std::optional<double> Velocity, Acceleration;  // per second, per second squared
};

// For values at consecutive frames `interval` seconds apart.
std::vector<Derivatives> LocalQuadraticFit(const std::vector<double> &values, double interval,
                                           int k);

// Turns an angle series (degrees) into one without jumps of a whole turn:
// each value moved by whole turns to lie within half a turn of the one
// before it.
std::vector<double> Unwrapped(const std::vector<double> &degrees);

}  // namespace tracking
