// Where a board's frame memory keeps its contents: a table with one entry per
// buffer, the bytes of buffers loaded from raw files, and the capture
// counters. Two kinds: in the process (the default, gone with it) and in a
// file (memory_file.h, kept across opens and crashes).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "scene.h"

namespace lumopci {

using FrameBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Capture bookkeeping kept with the memory, so that a memory which survives a
// restart also says what was captured last.
struct CaptureCounters {
    uint32_t nextCapture = 1;  // number the next captured frame gets
    int32_t capturedBuffer = 0;
    uint32_t lastTriggerCapture = 0;
};
static_assert(sizeof(CaptureCounters) == 12);

// One buffer's table entry, as the memory file keeps it (host byte order).
struct StoredFrame {
    enum Kind : uint8_t { kEmpty = 0, kShot = 1, kRaw = 2 };
    uint32_t capture = 0;  // capture number of a shot
    uint8_t kind = kEmpty;
    uint8_t model = 0;  // HeadModel of a shot
    uint8_t colour = 0;
    uint8_t flash = 0;  // a shot's flash: its slot in the store's flash table, 0 none
    int32_t sensorLeft = 0, sensorTop = 0;
    double brightness = 0;
    double sceneTime = 0;
};
static_assert(sizeof(StoredFrame) == 32);

class FrameStore {
  public:
    virtual ~FrameStore() = default;

    // The frame size the contents were stored at; 0 x 0 when none.
    virtual int storedWidth() const = 0;
    virtual int storedHeight() const = 0;
    // Lays the store out for buffers frames of width x height; every entry
    // and every frame byte goes. false: it could not (the store then holds
    // no buffers).
    virtual bool layOut(int width, int height, int buffers) = 0;

    // Buffers count from 1 and are in range (the memory checks).
    virtual StoredFrame entry(int buffer) const = 0;
    virtual void setEntry(int buffer, const StoredFrame &e) = 0;
    // Makes sure buffers first..last can take loaded bytes; false when there
    // is no room (nothing is stored then).
    virtual bool reserveBytes(int first, int last) = 0;
    // Bytes of a buffer loaded from a raw file (a whole frame).
    virtual void putBytes(int buffer, FrameBytes bytes) = 0;
    virtual FrameBytes bytes(int buffer) const = 0;
    virtual void dropBytes(int buffer) = 0;
    // Raw frames held in the process's own memory.
    virtual size_t bytesHeldInProcess() const = 0;

    // The flash rectangles shots were taken with, by slot 1..kFlashSlots;
    // emptied when the store is laid out anew. flashSlot gives the slot of
    // a rectangle, adding it when new; 0 when the table is full.
    static constexpr int kFlashSlots = 255;
    virtual FlashRect flashRect(uint8_t slot) const = 0;
    virtual uint8_t flashSlot(const FlashRect &rect) = 0;

    virtual CaptureCounters &counters() = 0;
    // true when the contents outlive the process.
    virtual bool persistent() const = 0;
};

// The default store: nothing is allocated until written. Entries come in
// pages, so even a buffer number near INT32_MAX (a tiny window) costs one
// page, not a table up to it.
class ProcessStore : public FrameStore {
  public:
    int storedWidth() const override { return 0; }
    int storedHeight() const override { return 0; }
    bool layOut(int width, int height, int buffers) override;
    StoredFrame entry(int buffer) const override;
    void setEntry(int buffer, const StoredFrame &e) override;
    bool reserveBytes(int, int) override { return true; }
    void putBytes(int buffer, FrameBytes bytes) override;
    FrameBytes bytes(int buffer) const override;
    void dropBytes(int buffer) override { raw_.erase(buffer); }
    size_t bytesHeldInProcess() const override { return raw_.size(); }
    FlashRect flashRect(uint8_t slot) const override;
    uint8_t flashSlot(const FlashRect &rect) override;
    CaptureCounters &counters() override { return counters_; }
    bool persistent() const override { return false; }

  private:
    static constexpr int kPageEntries = 4096;
    using Page = std::vector<StoredFrame>;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<int, FrameBytes> raw_;
    std::vector<FlashRect> flashes_;  // slot n at n - 1
    CaptureCounters counters_;
};

}  // namespace lumopci
