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
struct SequenceRun {
    int start = 1, end = 1;
    uint32_t firstCapture = 1;
    int64_t frames = 0;  // frames stored so far
    uint32_t settings = 0;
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
    Board(int index, const SimConfig &cfg, uint64_t memoryBytes)
        : index(index),
          head(cfg.boards[index].head, index, cfg.eepromWriteMs),
          serial(cfg.serialTiming == SerialTiming::Real),
          memory(memoryBytes) {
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
    uint32_t nextCapture = 1;
    int capturedBuffer = 0;
    uint32_t lastTriggerCapture = 0;
    std::optional<SequenceRun> run;

    uint32_t captureCount() const {
        return nextCapture - 1 + static_cast<uint32_t>(run ? run->frames : 0);
    }
    // Settings of a frame the head would send now.
    ShotSettings shotSettings() const;
    // What a buffer holds, including frames of a capture in progress.
    BufferContent content(int buffer) const;
    // Moves the frames of the finished run into the frame memory.
    void endRun();
};

using Boards = std::array<std::unique_ptr<Board>, 4>;

}  // namespace lumopci
