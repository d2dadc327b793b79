/*
 * Keeps a description of each buffer's frame in a FrameStore and turns it back into content. store
 * writes a StoredFrame built from a FrameRecord, and storeRaw keeps given bytes under a kRaw
 * entry. content reads an entry, checks it, and returns either the raw bytes or a FrameShot built
 * by contentOf; anything else reads as empty. Frame size and buffer count come from the store at
 * construction, or from setFrameSize, which lays the store out again. Buffers are numbered
 * 1..buffers_.
 */
#include "frame_memory.h"

#include <algorithm>
#include <cmath>

namespace lumopci {

namespace {

// Entries of a memory file may have been written by another build or damaged;
// only those a board could have stored are shown, the rest read as black.
bool plausible(const StoredFrame &e) {
    return e.model <= 1 && e.colour <= 1 && e.capture != 0 && e.sensorLeft >= 0 &&
           e.sensorLeft <= 8192 && e.sensorTop >= 0 && e.sensorTop <= 8192 &&
           std::isfinite(e.brightness) && e.brightness >= 0.0 && e.brightness <= 1000.0 &&
           std::isfinite(e.sceneTime) && e.sceneTime >= 0.0 && e.sceneTime <= 1e9;
}

}  // namespace

FrameMemory::FrameMemory(uint64_t bytes) : FrameMemory(bytes, std::make_unique<ProcessStore>()) {}

FrameMemory::FrameMemory(uint64_t bytes, std::unique_ptr<FrameStore> store)
    : bytes_(bytes), store_(std::move(store)) {
    // A store that already holds a layout, such as a memory file, restores size and buffer count.
    // Otherwise they stay at their initial values until setFrameSize.
    const int w = store_->storedWidth(), h = store_->storedHeight();
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
        buffers_ = buffersFor(bytes_, w, h);
    }
}

int FrameMemory::buffersFor(uint64_t bytes, int width, int height) {
    // For example, 64 MiB at 1280 x 1024 gives 67,108,864 / 1,310,720 = 51 buffers. The check
    // comes before the division, so a zero size returns 0 rather than dividing by zero.
    const uint64_t frame = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<int>(std::min<uint64_t>(bytes / frame, INT32_MAX));
}

bool FrameMemory::setFrameSize(int width, int height) {
    // An unchanged size does not lay the store out again, so stored frames are kept.
    if (width == width_ && height == height_)
        return true;
    const int buffers = buffersFor(bytes_, width, height);
    if (!store_->layOut(width, height, buffers)) {
        // After a failed layout the memory has no buffers, so content returns empty for every
        // buffer number.
        width_ = height_ = buffers_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    buffers_ = buffers;
    return true;
}

void FrameMemory::store(int buffer, const FrameRecord &r) {
    StoredFrame e;
    e.capture = r.capture;
    // Capture 0 marks the buffer as empty rather than as a shot.
    e.kind = r.capture != 0 ? StoredFrame::kShot : StoredFrame::kEmpty;
    e.model = r.settings.model == HeadModel::M512 ? 1 : 0;
    e.colour = r.settings.colour ? 1 : 0;
    e.sensorLeft = r.settings.sensorLeft;
    e.sensorTop = r.settings.sensorTop;
    e.brightness = r.settings.brightness;
    e.sceneTime = r.sceneTime;
    e.flash = r.flash;
    // Overwriting a raw frame with a description releases its stored bytes.
    if (store_->entry(buffer).kind == StoredFrame::kRaw)
        store_->dropBytes(buffer);
    store_->setEntry(buffer, e);
}

void FrameMemory::storeRaw(int buffer, FrameBytes bytes) {
    // The bytes first: a process killed in between leaves the old entry.
    store_->putBytes(buffer, std::move(bytes));
    StoredFrame e;
    e.kind = StoredFrame::kRaw;
    store_->setEntry(buffer, e);
}

BufferContent FrameMemory::contentOf(const FrameRecord &r) const {
    BufferContent c;
    // A record with capture 0 yields empty content, which pixelsOf shows as black.
    if (r.capture == 0)
        return c;
    const ShotSettings &s = r.settings;
    // The shot takes the memory's current width_ and height_; the entry does not store a size.
    c.shot =
        FrameShot{s.model,     s.colour,     width_,      height_,   s.sensorLeft,
                  s.sensorTop, s.brightness, r.sceneTime, r.capture, store_->flashRect(r.flash)};
    return c;
}

BufferContent FrameMemory::content(int buffer) const {
    if (buffer < 1 || buffer > buffers_)
        return {};
    const StoredFrame e = store_->entry(buffer);
    // Raw bytes whose size no longer matches the current frame size read as empty.
    if (e.kind == StoredFrame::kRaw) {
        FrameBytes raw = store_->bytes(buffer);
        if (raw && raw->size() == frameBytes())
            return {std::move(raw), std::nullopt};
        return {};
    }
    if (e.kind != StoredFrame::kShot || !plausible(e))
        return {};
    FrameRecord r;
    r.capture = e.capture;
    // This decoding mirrors store: code 1 means M512, and any other plausible code means M1280.
    r.settings.model = e.model == 1 ? HeadModel::M512 : HeadModel::M1280;
    r.settings.colour = e.colour == 1;
    r.settings.sensorLeft = e.sensorLeft;
    r.settings.sensorTop = e.sensorTop;
    r.settings.brightness = e.brightness;
    r.sceneTime = e.sceneTime;
    r.flash = e.flash;
    return contentOf(r);
}

}  // namespace lumopci
