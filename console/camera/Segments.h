// Memory segments: the grabber's ring of frame buffers divided into equal
// parts so several recordings can be kept side by side.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "SavedFrames.h"

namespace camera {

// One memory segment and the recording it holds.
struct SegmentRecord {
    std::int32_t FirstBuffer = 0;  // buffers count from 1
    std::int32_t LastBuffer = 0;
    std::int32_t TriggerBuffer = 0;  // buffer of frame 0; -999 while armed
    std::int32_t TriggerDelay = 0;   // post-trigger count used for frame numbering
    std::int32_t GrabberDelay = 0;   // post-trigger count handed to the grabber
    std::uint8_t Recorded = 0;       // 0 empty, 1 recorded, 2 saved
    std::int32_t FirstFrame = 0;
    std::int32_t LastFrame = 0;
    std::int32_t MarkIn = 0;
    std::int32_t MarkOut = 0;
    std::int32_t OldestBuffer = 0;
    std::int32_t NewestBuffer = 0;
    // The ring of an arming that never triggered, found again in the grabber
    // memory: its frames run 1..n in capture order, none is a trigger frame.
    // Recorded says whether it was saved, as for a recording.
    bool NotTriggered = false;
    // The frames of the recording that went whole into saved files or a
    // download. Recorded becomes 2 only once they are all of FirstFrame ..
    // LastFrame; a new recording in the segment starts with none.
    SavedFrames Saved;
    // The automatic download took the frames its settings ask for.
    bool Downloaded = false;
    bool operator==(const SegmentRecord &) const = default;
};

// The segment holds a new recording (made, recovered or loaded): none of its
// frames is saved yet.
inline void TakeUnsavedRecording(SegmentRecord &s) {
    s.Recorded = 1;
    s.Saved.Clear();
    s.Downloaded = false;
}
// The segment holds no recording any more: its frames are being overwritten
// or are gone.
inline void ForgetRecording(SegmentRecord &s) {
    s.Recorded = 0;
    s.Saved.Clear();
    s.Downloaded = false;
}
// Frames first..last of the segment's recording went whole into saved files
// (frames outside the recording are passed over). Once every frame of it
// has, the segment counts as saved (Recorded 2). A segment holding no
// recording is left as it is.
void NoteFramesSaved(SegmentRecord &s, std::int32_t first, std::int32_t last);
// The whole recording went into saved files (a raw save of the memory).
void NoteRecordingSaved(SegmentRecord &s);

// A camera's frame memory and its division.
struct SegmentMemory {
    std::int32_t BufferTotal = 0;    // buffers at the current image size
    std::int32_t SegmentLength = 0;  // frames per segment
    std::int32_t SegmentCount = 0;
    std::vector<SegmentRecord> Segments;
};

// Divides the memory into segments of `length` buffers. Records that remain
// keep their recordings. When not even one segment fits, or the length is
// below one frame, the camera falls back to one segment of all buffers: an
// error names the camera and the settings change to one segment and a custom
// length of "10", so the next division does not fail again.
void DivideSegments(SegmentMemory &memory, std::int64_t length, const QString &cameraName);
// n segments of equal length (n below 1 is refused like a zero length).
void SegmentsByCount(SegmentMemory &memory, int n, const QString &cameraName);
// Segments of `seconds` at the frame rate, the frames truncated.
void SegmentsBySeconds(SegmentMemory &memory, double seconds, int frameRate,
                       const QString &cameraName);

// Frames as seconds at a frame rate, general format with 6 significant
// digits; "0" when there is no frame rate.
QString RecordTimeText(std::int64_t frames, int frameRate);

}  // namespace camera
