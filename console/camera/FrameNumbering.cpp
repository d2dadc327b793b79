/*
 * Maps frame numbers to buffers of one segment and back, working in 64 bits and clamping each
 * result to the int32 range.
 */
#include "FrameNumbering.h"

#include <algorithm>
#include <limits>

namespace camera {

namespace {

std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t SegmentBuffers(const SegmentRecord &segment) {
    const std::int64_t n = std::int64_t{segment.LastBuffer} - segment.FirstBuffer + 1;
    return n > 0 ? clamp32(n) : 0;
}

std::int32_t BufferForFrame(const SegmentRecord &segment, std::int32_t frame) {
    const std::int64_t n = SegmentBuffers(segment);
    std::int64_t buffer = std::int64_t{segment.TriggerBuffer} + frame;
    // Example: with buffers 0..9 and trigger 7, frame 5 gives 12, which is above 9, so 2; frame -9
    // gives -2, which is below 0, so 8.
    if (buffer > segment.LastBuffer)
        buffer -= n;
    if (buffer < segment.FirstBuffer)
        buffer += n;
    return clamp32(buffer);
}

std::int32_t FrameForBuffer(const SegmentRecord &segment, std::int32_t buffer) {
    // Frames run from FirstFrame at OldestBuffer upwards, wrapping at LastBuffer.
    const std::int64_t n = SegmentBuffers(segment);
    std::int64_t offset = std::int64_t{buffer} - segment.OldestBuffer;
    // A buffer before OldestBuffer lies past the wrap. With oldest 4 and buffers 0..9, buffer 1
    // gives offset -3 + 10 = 7.
    if (offset < 0)
        offset += n;
    return clamp32(std::int64_t{segment.FirstFrame} + offset);
}

}  // namespace camera
