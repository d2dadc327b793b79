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
    s.brightness = std::clamp(t.exposure / kNominalExposure * head.gain(), 0.02, 50.0);
    return s;
}

BufferContent Board::content(int buffer) const {
    if (run && run->frames > 0 && buffer >= run->start && buffer <= run->end) {
        // The newest frame that went into this buffer.
        const int64_t slot = buffer - run->start + 1;
        if (slot <= run->frames) {
            const int64_t frame =
                slot + (run->frames - slot) / run->ringLength() * run->ringLength();
            FrameRecord r{run->firstCapture + static_cast<uint32_t>(frame - 1), run->settings,
                          run->sceneStart + (frame - 1 + run->missed) * run->period};
            return memory.contentOf(r);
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
                     FrameRecord{r.firstCapture + static_cast<uint32_t>(f - 1), r.settings,
                                 r.sceneStart + (f - 1 + r.missed) * r.period});
    r.stored = r.frames;
    counters().nextCapture = r.firstCapture + static_cast<uint32_t>(r.frames);
}

void Board::endRun() {
    storeRunFrames();
    run.reset();
}

}  // namespace lumopci
