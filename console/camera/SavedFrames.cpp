#include "SavedFrames.h"

#include <algorithm>

namespace camera {

void SavedFrames::Add(std::int32_t first, std::int32_t last) {
    if (first > last)
        return;
    // The ranges before it that do not touch it stay, and so do those
    // after it; those between merge with it. In 64 bits, so that the frame
    // after the last possible one does not wrap.
    const auto begin = std::find_if(ranges_.begin(), ranges_.end(), [&](const FrameRange &r) {
        return std::int64_t{r.last} + 1 >= first;
    });
    const auto end = std::find_if(begin, ranges_.end(), [&](const FrameRange &r) {
        return r.first > std::int64_t{last} + 1;
    });
    FrameRange merged{first, last};
    if (begin != end) {
        merged.first = std::min(first, begin->first);
        merged.last = std::max(last, std::prev(end)->last);
    }
    ranges_.insert(ranges_.erase(begin, end), merged);
}

bool SavedFrames::Covers(std::int32_t first, std::int32_t last) const {
    if (first > last)
        return true;
    // Touching ranges are merged, so one range must hold all of them.
    return std::any_of(ranges_.begin(), ranges_.end(),
                       [&](const FrameRange &r) { return r.first <= first && last <= r.last; });
}

void SavedFrames::Clear() {
    ranges_.clear();
}

}  // namespace camera
