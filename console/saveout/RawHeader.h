// The ".HDC" header of a raw recording: what the console needs to replay
// the ".BIN" buffers beside it. Binary, little-endian, no padding, no
// signature; signed 32-bit numbers:
//   0 Position, 4 ImageWidth, 8 ImageHeight, 12 BufferTotal, 16 SegmentCount,
//   20 NumSegs (the setting when saved), 24 FrameRate, 28 Shutter,
//   32 one 33-byte record per segment: FirstBuffer, LastBuffer,
//      TriggerBuffer, TriggerDelay (4 each), Recorded (1), FirstFrame,
//      LastFrame, OldestBuffer, NewestBuffer (4 each).
// GrabberDelay, MarkIn and MarkOut are not stored. A camera that was not
// connected leaves an empty header.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "camera/Segments.h"

namespace saveout {

inline constexpr int kHdcFixedBytes = 32;
inline constexpr int kHdcBytesPerSegment = 33;

struct HdcHeader {
    std::int32_t Position = 0;
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    std::int32_t BufferTotal = 0;
    std::int32_t SegmentCount = 0;
    std::int32_t NumSegs = 0;
    std::int32_t FrameRate = 0;
    std::int32_t Shutter = 0;
    std::vector<camera::SegmentRecord> Segments;  // one per segment table entry
};

QByteArray HdcBytes(const HdcHeader &header);

// Reads a header and checks that it describes a recording that can be
// replayed: the fixed part and exactly SegmentCount records, a picture
// size, buffers, rate and shutter that make sense, and segments that lie in
// order inside the buffers with recordings that reach their buffers (the
// check the stored segment table gets). False, with what is wrong, for
// anything else; header is then unchanged. Marks of the records read become
// their frame ranges.
bool ReadHdcHeader(const QByteArray &bytes, HdcHeader &header, QString *why = nullptr);

// Bytes of the ".BIN" file the header describes: BufferTotal raw frames of
// ImageWidth x ImageHeight, one byte per pixel as the sensor delivers them
// (8-bit Bayer or grey) and the grabber stores them. -1 when it does not fit
// 64 bits.
std::int64_t RawFileBytes(const HdcHeader &header);

}  // namespace saveout
