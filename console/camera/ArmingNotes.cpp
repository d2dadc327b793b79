/*
 * Moves a segment record through its armed life. NoteArming clears it, NoteCaptureRunning anchors
 * it at the first buffer, and NoteBuffersFilled raises the known fill. Then either NoteArmingEnded
 * empties it, or TakeUntriggeredRing turns the ring into a recording.
 */
#include "ArmingNotes.h"

#include <algorithm>

#include "FrameNumbering.h"

namespace camera {

void NoteArming(SegmentRecord &s) {
    s.TriggerBuffer = kArmedTriggerBuffer;
    s.Recorded = 0;
    s.NotTriggered = false;
    s.OldestBuffer = 0;
    s.NewestBuffer = 0;
    s.FirstFrame = 0;
    s.LastFrame = 0;
}

void NoteCaptureRunning(SegmentRecord &s) {
    s.OldestBuffer = s.FirstBuffer;
    s.FirstFrame = 1;
    // The max keeps any higher fill already noted.
    s.LastFrame = std::max(s.LastFrame, 1);
}

void NoteBuffersFilled(SegmentRecord &s, std::int64_t filled) {
    // Fills reported before the capture was seen running are ignored. After that, LastFrame only
    // grows, capped at the ring: 25 filled on a 10-buffer ring gives 10.
    if (s.OldestBuffer == 0)
        return;
    const std::int64_t known = std::min<std::int64_t>(filled, SegmentBuffers(s));
    s.LastFrame = static_cast<std::int32_t>(std::max<std::int64_t>(s.LastFrame, known));
}

bool RingKnownFull(const SegmentRecord &s) {
    return s.OldestBuffer != 0 && s.LastFrame >= SegmentBuffers(s);
}

void NoteArmingEnded(SegmentRecord &s) {
    s.Recorded = 0;
    s.OldestBuffer = 0;
    s.FirstFrame = 0;
    s.LastFrame = 0;
}

bool HoldsUntriggeredCapture(const SegmentRecord &s) {
    return s.Recorded == 0 && s.TriggerBuffer == kArmedTriggerBuffer &&
           s.OldestBuffer == s.FirstBuffer && s.OldestBuffer > 0 && s.FirstFrame == 1 &&
           s.LastFrame >= 1 && s.LastFrame <= SegmentBuffers(s);
}

bool TakeUntriggeredRing(SegmentRecord &s, std::int32_t newestBuffer) {
    const std::int32_t n = SegmentBuffers(s);
    if (!HoldsUntriggeredCapture(s) || n < 1 || newestBuffer < s.FirstBuffer ||
        newestBuffer > s.LastBuffer) {
        NoteArmingEnded(s);
        return false;
    }
    const std::int64_t knownNewest = std::int64_t{s.FirstBuffer} + s.LastFrame - 1;
    // Example with SegmentBuffers 10 for buffers 11..20 and LastFrame 4, so the known newest is
    // 14. Newest 12 lies below 14, so the ring wrapped: oldest 13, TriggerBuffer 12, frames 10.
    // Newest 16 gives oldest 11, TriggerBuffer 20, frames 6.
    const bool whole = RingKnownFull(s) || newestBuffer < knownNewest;
    const std::int32_t oldest =
        whole ? (newestBuffer == s.LastBuffer ? s.FirstBuffer : newestBuffer + 1) : s.FirstBuffer;
    const std::int32_t frames = whole ? n : newestBuffer - s.FirstBuffer + 1;
    s.OldestBuffer = oldest;
    s.NewestBuffer = newestBuffer;
    // Frame f is in TriggerBuffer + f: frame 1 is the oldest buffer.
    s.TriggerBuffer = oldest == s.FirstBuffer ? s.LastBuffer : oldest - 1;
    s.TriggerDelay = kNotTriggeredDelay;
    s.GrabberDelay = 0;
    s.FirstFrame = 1;
    s.LastFrame = frames;
    s.MarkIn = 1;
    s.MarkOut = frames;
    s.Recorded = 1;
    s.NotTriggered = true;
    return true;
}

void ReadNotTriggeredMark(SegmentRecord &s) {
    s.NotTriggered = s.Recorded != 0 && s.TriggerDelay == kNotTriggeredDelay;
}

}  // namespace camera
