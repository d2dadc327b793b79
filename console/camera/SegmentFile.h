// "Segments.bin": the segment tables of the connected cameras, kept so that a
// restarted console can find recordings still held in the grabber memory.
//
// Little-endian, no header. Per camera, in camera-list order: position,
// frame rate and shutter (4 bytes each), then 33 bytes per segment:
// FirstBuffer, LastBuffer, TriggerBuffer, TriggerDelay (4 each), Recorded
// (1), FirstFrame, LastFrame, OldestBuffer, NewestBuffer (4 each). The
// segment count is not stored: the file is read back with the count each
// camera has at that moment.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "Segments.h"

namespace camera {

inline constexpr int kSegmentFileBytesPerSegment = 33;
inline constexpr int kSegmentFileCameraHeaderBytes = 12;

// The part of one camera the file holds.
struct CameraSegmentTable {
    std::int32_t Position = 0;
    std::int32_t FrameRate = 0;
    std::int32_t Shutter = 0;
    // Fields the file does not hold (GrabberDelay) keep their values on
    // reading.
    std::vector<SegmentRecord> Segments;
};

// Writes the file atomically (temporary file, then rename), so a crash
// during the write leaves the previous table in place. On failure returns
// false with the reason in error.
bool SaveSegmentTable(const QString &path, const std::vector<CameraSegmentTable> &cameras,
                      QString *error = nullptr);

// Reads the file into the given tables, each with as many segments as its
// Segments table holds now (the camera's current segment count); every segment's marks become its
// frame range. A missing or short file fails with the reason in error and changes nothing.
bool LoadSegmentTable(const QString &path, std::vector<CameraSegmentTable> &cameras,
                      QString *error = nullptr);

}  // namespace camera
