// A board's frame memory. Captured frames are kept as the description of the
// shot (capture number, scene time, settings) and turned into pixels only
// when someone looks at them; frames loaded from raw files keep their bytes.
// So a 4 GiB memory costs only what was loaded into it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "scene.h"

namespace lumopci {

using FrameBytes = std::shared_ptr<const std::vector<uint8_t>>;

// What stays the same for all frames of one capture run.
struct ShotSettings {
    HeadModel model = HeadModel::M1280;
    bool colour = true;
    int sensorLeft = 0, sensorTop = 0;
    double brightness = 1.0;
    bool operator==(const ShotSettings &) const = default;
};

struct FrameRecord {
    uint32_t capture = 0;  // 0: never captured
    uint32_t settings = 0;
    double sceneTime = 0;
};

// What a buffer holds: raw bytes, a shot to generate, or nothing (black).
struct BufferContent {
    FrameBytes raw;
    std::optional<FrameShot> shot;
};

class FrameMemory {
  public:
    explicit FrameMemory(uint64_t bytes) : bytes_(bytes) {}

    // A new frame size lays the memory out anew: earlier contents are gone.
    void setFrameSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    size_t frameBytes() const { return static_cast<size_t>(width_) * height_; }
    int bufferCount() const;

    uint32_t intern(const ShotSettings &s);
    void store(int buffer, const FrameRecord &r);
    void storeRaw(int buffer, FrameBytes bytes);
    BufferContent content(int buffer) const;
    BufferContent contentOf(const FrameRecord &r) const;
    size_t rawBuffersHeld() const { return raw_.size(); }

  private:
    uint64_t bytes_;
    int width_ = 0, height_ = 0;
    std::vector<FrameRecord> records_;  // grows to the highest buffer written
    std::unordered_map<int, FrameBytes> raw_;
    std::vector<ShotSettings> settings_;
};

}  // namespace lumopci
