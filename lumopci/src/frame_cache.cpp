#include "frame_cache.h"

namespace lumopci {

namespace {
bool sameShot(const FrameShot &a, const FrameShot &b) {
    return a.captureNumber == b.captureNumber && a.width == b.width && a.height == b.height &&
           a.sceneTime == b.sceneTime && a.brightness == b.brightness &&
           a.sensorLeft == b.sensorLeft && a.sensorTop == b.sensorTop && a.colour == b.colour &&
           a.model == b.model;
}
}  // namespace

FrameBytes FrameCache::pixels(int board, const FrameShot &shot) {
    {
        std::lock_guard g(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->board == board && sameShot(it->shot, shot)) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->bytes;
            }
    }
    auto bytes =
        std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(shot.width) * shot.height);
    generateFrame(shot, bytes->data());
    std::lock_guard g(mutex_);
    entries_.push_front({board, shot, bytes});
    if (entries_.size() > kEntries)
        entries_.pop_back();
    return bytes;
}

FrameBytes pixelsOf(const BufferContent &c, int board, int width, int height, FrameCache &cache) {
    if (c.raw)
        return c.raw;
    if (c.shot)
        return cache.pixels(board, *c.shot);
    return std::make_shared<const std::vector<uint8_t>>(static_cast<size_t>(width) * height, 0);
}

}  // namespace lumopci
