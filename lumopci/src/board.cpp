/*
 * Turns a board's head state, ring capture and flash list into frame records and buffer contents.
 * shotSettings samples the head's timing and gain, and recordOf stamps a frame with the newest
 * flash that covers it. content answers for buffers a running capture has reached but not yet
 * written out, and falls back to the frame memory otherwise. storeRunFrames and endRun write those
 * frames out and move nextCapture past them.
 */
#include "board.h"

#include <algorithm>

namespace lumopci {

namespace {
// Exposure of the nominal picture.
constexpr double kNominalExposure = 0.001;
}  // namespace

ShotSettings Board::shotSettings() const {
    const SensorTiming t = head.timing();
    ShotSettings s;
    s.model = head.config().model;
    s.colour = head.config().colour;
    s.sensorLeft = t.firstColumn;
    s.sensorTop = t.firstRow;
    // Brightness is exposure relative to the nominal picture times analogue gain. For example,
    // 0.002 s at gain 2 gives 0.002 / 0.001 * 2 = 4, and the result is kept within 0.02..50.
    s.brightness = std::clamp(t.exposure / kNominalExposure * head.gain(), 0.02, 50.0);
    return s;
}

FrameRecord Board::recordOf(uint32_t capture, const ShotSettings &settings,
                            double sceneTime) const {
    FrameRecord r{capture, settings, sceneTime};
    // Scans newest first, so the latest flash that started at or before this capture and has not
    // yet expired at sceneTime wins. Without a match, flash keeps the value the initializer gave
    // it.
    for (auto f = flashes.rbegin(); f != flashes.rend(); ++f)
        if (capture >= f->firstCapture && sceneTime < f->until) {
            r.flash = f->slot;
            break;
        }
    return r;
}

std::optional<uint32_t> Board::flash(const FlashRect &rect, double sceneNow, double seconds) {
    const uint8_t slot = memory.flashSlot(rect);
    if (slot == 0)
        return std::nullopt;
    // Drops the oldest flash at kFlashesKept so the list stays bounded.
    if (flashes.size() >= kFlashesKept)
        flashes.erase(flashes.begin());
    // captureCount includes run frames not yet stored, so the flash begins with the frame after
    // the newest one actually captured.
    const uint32_t next = captureCount() + 1;
    flashes.push_back({next, sceneNow + seconds, slot});
    return next;
}

BufferContent Board::content(int buffer) const {
    if (run && run->frames > 0 && buffer >= run->start && buffer <= run->end) {
        // The newest frame that went into this buffer.
        const int64_t slot = buffer - run->start + 1;
        if (slot <= run->frames) {
            // Picks the newest frame that landed in this buffer. With start 5, end 8 (ring 4), 10
            // frames and buffer 6: slot 2, then 2 + (10 - 2) / 4 * 4 = 10, out of frames 2, 6 and
            // 10.
            const int64_t frame =
                slot + (run->frames - slot) / run->ringLength() * run->ringLength();
            return memory.contentOf(
                recordOf(run->firstCapture + static_cast<uint32_t>(frame - 1), run->settings,
                         run->sceneStart + (frame - 1 + run->missed) * run->period));
        }
    }
    return memory.content(buffer);
}

void Board::storeRunFrames() {
    if (!run)
        return;
    SequenceRun &r = *run;
    // Only the newest ring length of frames are still in the ring.
    const int64_t first = std::max<int64_t>(r.stored + 1, r.frames - r.ringLength() + 1);
    for (int64_t f = first; f <= r.frames; ++f)
        memory.store(r.bufferOf(f),
                     recordOf(r.firstCapture + static_cast<uint32_t>(f - 1), r.settings,
                              r.sceneStart + (f - 1 + r.missed) * r.period));
    r.stored = r.frames;
    // Set once stored equals frames, so captureCount returns the same value as before the store.
    counters().nextCapture = r.firstCapture + static_cast<uint32_t>(r.frames);
}

void Board::endRun() {
    storeRunFrames();
    run.reset();
}

}  // namespace lumopci
