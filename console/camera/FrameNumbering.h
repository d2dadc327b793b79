// Frame numbers of a recording and the buffers that hold them. Frame 0 is
// the trigger frame; frame f is in the trigger buffer + f, wrapped once into
// the segment's buffer range.
#pragma once

#include <cstdint>

#include "Segments.h"

namespace camera {

// Buffers in the segment (LastBuffer - FirstBuffer + 1; 0 for an empty range).
std::int32_t SegmentBuffers(const SegmentRecord &segment);

// The buffer of frame f: TriggerBuffer + f; above LastBuffer the segment
// length is subtracted, then below FirstBuffer it is added. Worked in 64 bits,
// so no frame number overflows; a result still outside the segment (a frame
// outside the recording) is returned as computed, clamped to 32 bits.
std::int32_t BufferForFrame(const SegmentRecord &segment, std::int32_t frame);

// The frame held by a buffer of the segment (the inverse of BufferForFrame
// over the recorded frames).
std::int32_t FrameForBuffer(const SegmentRecord &segment, std::int32_t buffer);

}  // namespace camera
