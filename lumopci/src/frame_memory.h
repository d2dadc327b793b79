// A board's frame memory. Captured frames are kept as the description of the
// shot (capture number, scene time, settings) and turned into pixels only
// when someone looks at them; frames loaded from raw files keep their bytes.
// So a 4 GiB memory costs only what was loaded into it.
//
// The contents live in a store (frame_store.h): in the process by default,
// or in a memory file that outlives it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame_store.h"
#include "scene.h"

namespace lumopci {

// What stays the same for all frames of one capture run.
struct ShotSettings {
    HeadModel model = HeadModel::M1280;
    bool colour = true;
    int sensorLeft = 0, sensorTop = 0;
    double brightness = 1.0;
    bool operator==(const ShotSettings &) const = default;
};

struct FrameRecord {
    uint32_t capture = 0;
    ShotSettings settings;
    double sceneTime = 0;
    uint8_t flash = 0;  // slot of the flash the shot was taken in (flashSlot), 0 none
};

// What a buffer holds: raw bytes, a shot to generate, or nothing (black).
struct BufferContent {
    FrameBytes raw;
    std::optional<FrameShot> shot;
};

class FrameMemory {
  public:
    // Memory of the process, laid out by the first setFrameSize.
    explicit FrameMemory(uint64_t bytes);
    // Memory over a store; a store that kept contents brings their frame size.
    FrameMemory(uint64_t bytes, std::unique_ptr<FrameStore> store);

    // A new frame size lays the memory out anew: earlier contents are gone.
    // The same size keeps them. false: the store could not take the new
    // layout; the memory then holds no buffers until a size that fits.
    bool setFrameSize(int width, int height);
    bool laidOut() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t frameBytes() const { return static_cast<size_t>(width_) * height_; }
    int bufferCount() const { return buffers_; }
    // The number of buffers bytes of memory hold at a frame size.
    static int buffersFor(uint64_t bytes, int width, int height);

    // buffer is in 1..bufferCount().
    void store(int buffer, const FrameRecord &r);
    // Makes room for loaded bytes in buffers first..last; false: none.
    bool reserveRaw(int first, int last) { return store_->reserveBytes(first, last); }
    void storeRaw(int buffer, FrameBytes bytes);
    BufferContent content(int buffer) const;
    BufferContent contentOf(const FrameRecord &r) const;
    size_t rawBuffersHeld() const { return store_->bytesHeldInProcess(); }
    // The slot that names a flash rectangle in this memory's records; 0 when
    // the memory holds as many different ones as it can.
    uint8_t flashSlot(const FlashRect &rect) { return store_->flashSlot(rect); }

    CaptureCounters &counters() { return store_->counters(); }
    const CaptureCounters &counters() const { return store_->counters(); }
    // true when the contents outlive the process (a memory file).
    bool persistent() const { return store_->persistent(); }

  private:
    uint64_t bytes_;
    std::unique_ptr<FrameStore> store_;
    int width_ = 0, height_ = 0, buffers_ = 0;
};

}  // namespace lumopci
