// The image trigger's comparison of two frames in its region: a pixel is
// active when its value changed by the level or more between the two, and
// the frames differ when the active pixels reach the area percentage of the
// region. Values are compared as the sensor delivers them (Bayer sites or
// grey), each with itself, so a colour head needs no colour conversion.
//
// Only the step from one frame to the next counts: a change spread over
// many frames, each step below the level (light moving slowly, exposure
// drifting), never makes a pixel active.
#pragma once

#include <cstddef>
#include <cstdint>

namespace acquisition {

// Pixels of a region of `pixels` that must be active at areaPercent:
// areaPercent of them, rounded up, at least 1.
std::int64_t RequiredActivePixels(std::int64_t pixels, int areaPercent);

// Pixels among count whose values differ by level or more.
std::size_t ActivePixels(const std::uint8_t *before, const std::uint8_t *after, std::size_t count,
                         int level);

class ChangeDetector {
  public:
    // A region of `pixels` pixels; level 1..255, areaPercent 1..100 (values
    // outside are taken to the nearest end).
    ChangeDetector(std::size_t pixels, int level, int areaPercent);

    // Whether the frame `after` changed from `before` (each the region's
    // pixels, row after row) enough to trigger.
    bool Differs(const std::uint8_t *before, const std::uint8_t *after) const;

    std::size_t Pixels() const { return pixels_; }
    int Level() const { return level_; }
    std::int64_t Required() const { return required_; }

  private:
    std::size_t pixels_;
    int level_;
    std::int64_t required_;
};

}  // namespace acquisition
