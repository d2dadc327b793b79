// One frame-grabber board: its head and serial line, frame memory, trigger
// input, render balance and the state of its capture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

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
    // What a buffer holds, including frames of a capture in progress.
    BufferContent content(int buffer) const;
    // Writes the run's frames not yet in the frame memory into it.
    void storeRunFrames();
    // Moves the frames of the finished run into the frame memory.
    void endRun();
};

using Boards = std::array<std::unique_ptr<Board>, 4>;

}  // namespace lumopci
