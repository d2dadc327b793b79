// One frame-grabber board: its head and serial line, frame memory, trigger
// input, render balance and the state of its capture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "camera_head.h"
#include "frame_memory.h"
#include "renderer.h"
#include "serial_port.h"

namespace lumopci {

// A ring capture in progress: frame k (from 1) goes into buffer
// start + (k - 1) mod ring length and carries capture number firstCapture + k - 1.
// Frames are written into the frame memory when the run ends; a memory that
// outlives the process gets them as they come.
struct SequenceRun {
    int start = 1, end = 1;
    uint32_t firstCapture = 1;
    int64_t frames = 0;  // frames captured so far
    int64_t stored = 0;  // of these, written into the frame memory
    ShotSettings settings;
    double sceneStart = 0;  // scene time of the group's frame 1
    double period = 0;
    int64_t missed = 0;   // group frames that never arrived (head unplugged)
    bool frozen = false;  // head unplugged: nothing arrives
    int ringLength() const { return end - start + 1; }
    int bufferOf(int64_t frame) const {
        return start + static_cast<int>((frame - 1) % ringLength());
    }
};

// A flash of lumopci-ctl: the frames from capture firstCapture on that end
// before `until` (scene time of this open) show the rectangle of the frame
// memory's flash slot.
struct Flash {
    uint32_t firstCapture = 0;
    double until = 0;
    uint8_t slot = 0;
};

struct Board {
    Board(int index, const SimConfig &cfg, FrameMemory memory)
        : index(index),
          head(cfg.boards[index].head, index, cfg.eepromWriteMs),
          serial(cfg.serialTiming == SerialTiming::Real),
          memory(std::move(memory)) {
        serial.configure(115200, 8, 0, 1);
    }

    int index;
    CameraHead head;
    SerialPort serial;
    FrameMemory memory;
    Balance balance;
    // The balance and gamma as per-channel lookup tables, made when the
    // balance changes rather than for every render.
    ChannelTables balanceLookup = balanceTables(Balance{});
    int gpin = 0;
    std::optional<SequenceRun> run;
    // Frames served since the library was opened, for lumopci-ctl status.
    uint64_t snapsServed = 0;
    uint64_t rendersServed = 0;
    // Buffer rendered last, to guess where a playback goes next.
    int lastRendered = 0;
    // Flashes since the library was opened, the newest last. Frames of a
    // capture in progress are described afresh whenever they are looked at,
    // so a flash is kept as long as such a frame may still need it.
    std::vector<Flash> flashes;
    static constexpr size_t kFlashesKept = 1024;

    // Capture number, last captured buffer and last trigger live with the
    // frame memory.
    CaptureCounters &counters() { return memory.counters(); }
    const CaptureCounters &counters() const { return memory.counters(); }
    uint32_t captureCount() const {
        return counters().nextCapture - 1 +
               static_cast<uint32_t>(run ? run->frames - run->stored : 0);
    }
    // Settings of a frame the head would send now.
    ShotSettings shotSettings() const;
    // The record of a captured frame: its flash slot, if a flash lit it.
    FrameRecord recordOf(uint32_t capture, const ShotSettings &settings, double sceneTime) const;
    // Lights the rectangle in the frames captured from the next one on that
    // end within seconds from sceneNow; the capture number of the first.
    // Empty when the frame memory holds as many flash rectangles as it can.
    std::optional<uint32_t> flash(const FlashRect &rect, double sceneNow, double seconds);
    // What a buffer holds, including frames of a capture in progress.
    BufferContent content(int buffer) const;
    // Writes the run's frames not yet in the frame memory into it.
    void storeRunFrames();
    // Moves the frames of the finished run into the frame memory.
    void endRun();
};

using Boards = std::array<std::unique_ptr<Board>, 4>;

}  // namespace lumopci
