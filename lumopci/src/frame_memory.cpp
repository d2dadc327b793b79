#include "frame_memory.h"

#include <algorithm>

namespace lumopci {

void FrameMemory::setFrameSize(int width, int height) {
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    records_.clear();
    records_.shrink_to_fit();
    raw_.clear();
}

int FrameMemory::bufferCount() const {
    if (frameBytes() == 0)
        return 0;
    return static_cast<int>(std::min<uint64_t>(bytes_ / frameBytes(), INT32_MAX));
}

uint32_t FrameMemory::intern(const ShotSettings &s) {
    const auto it = std::find(settings_.begin(), settings_.end(), s);
    if (it != settings_.end())
        return static_cast<uint32_t>(it - settings_.begin());
    settings_.push_back(s);
    return static_cast<uint32_t>(settings_.size() - 1);
}

void FrameMemory::store(int buffer, const FrameRecord &r) {
    if (static_cast<size_t>(buffer) > records_.size())
        records_.resize(buffer);
    records_[buffer - 1] = r;
    raw_.erase(buffer);
}

void FrameMemory::storeRaw(int buffer, FrameBytes bytes) {
    if (static_cast<size_t>(buffer) <= records_.size())
        records_[buffer - 1] = FrameRecord{};
    raw_[buffer] = std::move(bytes);
}

BufferContent FrameMemory::contentOf(const FrameRecord &r) const {
    BufferContent c;
    if (r.capture == 0)
        return c;
    const ShotSettings &s = settings_[r.settings];
    c.shot = FrameShot{s.model,     s.colour,     width_,      height_,  s.sensorLeft,
                       s.sensorTop, s.brightness, r.sceneTime, r.capture};
    return c;
}

BufferContent FrameMemory::content(int buffer) const {
    if (const auto it = raw_.find(buffer); it != raw_.end())
        return {it->second, std::nullopt};
    if (static_cast<size_t>(buffer) > records_.size())
        return {};
    return contentOf(records_[buffer - 1]);
}

}  // namespace lumopci
