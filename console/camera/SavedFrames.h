// Which frames of a recording went whole into saved files: saves of parts
// of a recording add up, and the recording counts as saved only once they
// hold every frame it has.
#pragma once

#include <cstdint>
#include <vector>

namespace camera {

// Frames first..last, both included.
struct FrameRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool operator==(const FrameRange &) const = default;
};

class SavedFrames {
  public:
    // Frames first..last were saved; nothing when first > last.
    void Add(std::int32_t first, std::int32_t last);
    // Whether every frame of first..last was saved (an empty range is).
    bool Covers(std::int32_t first, std::int32_t last) const;
    // Nothing saved: the frames belong to another recording now.
    void Clear();

    // The saved frames as ranges in order, neither overlapping nor touching.
    const std::vector<FrameRange> &Ranges() const { return ranges_; }

    bool operator==(const SavedFrames &) const = default;

  private:
    std::vector<FrameRange> ranges_;
};

}  // namespace camera
