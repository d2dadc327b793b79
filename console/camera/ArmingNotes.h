// What the segment table says about a segment while its camera is armed, so
// that a console that dies before the trigger (a crash, a kill, a power cut)
// finds the ring again and offers only frames it is sure of.
//
// An armed segment is stored with TriggerBuffer -999 and Recorded 0, and
// records what is known of its capture:
//  - OldestBuffer 0: the capture was not seen running; nothing is offered.
//  - OldestBuffer = FirstBuffer: the ring capture began there (a ring
//    capture always starts at the segment's first buffer), and FirstFrame 1
//    to LastFrame k: the first k buffers are known to hold frames of it.
//    k = the segment's length: every buffer holds one.
//
// The ring found again is a recording that was not triggered: its frames run
// 1..n in capture order, the newest captured buffer last, none is a trigger
// frame. In the table such a recording has TriggerDelay -999.
#pragma once

#include <cstdint>

#include "Segments.h"

namespace camera {

inline constexpr std::int32_t kArmedTriggerBuffer = -999;
inline constexpr std::int32_t kNotTriggeredDelay = -999;

// Before the capture starts: the segment is armed, nothing captured yet.
void NoteArming(SegmentRecord &s);
// The ring capture delivered its first frame.
void NoteCaptureRunning(SegmentRecord &s);
// At least `filled` buffers (capped at the ring) hold frames of the capture.
void NoteBuffersFilled(SegmentRecord &s, std::int64_t filled);
// Whether every buffer of the ring is known to hold a frame of the capture.
bool RingKnownFull(const SegmentRecord &s);
// The arming ended without a recording (Stop, a lost head): the segment is
// empty again, and the table says so.
void NoteArmingEnded(SegmentRecord &s);

// A segment stored while armed whose capture was seen running.
bool HoldsUntriggeredCapture(const SegmentRecord &s);

// Turns an armed segment into the recording of its ring, newestBuffer being
// the board's last captured buffer. When the ring is known full, all of it
// (oldest = newest + 1); otherwise the buffers from the first to the newest,
// unless the newest lies below what was known filled, which proves the ring
// wrapped, so all of it holds the capture. False, and the segment left empty,
// when nothing was seen captured or the newest buffer is outside the segment
// (its frames cannot be told apart from older ones).
bool TakeUntriggeredRing(SegmentRecord &s, std::int32_t newestBuffer);

// Makes the NotTriggered flag follow the stored mark of a segment read back.
void ReadNotTriggeredMark(SegmentRecord &s);

}  // namespace camera
