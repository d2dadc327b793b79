// The ".HDC" header reader. Properties:
//  - a header is taken exactly when it has the fixed part and exactly the
//    records it names, a picture size, buffers, rate and shutter that make
//    sense, and segments in order inside the buffers whose recordings reach
//    their buffers within one turn (stated here on their own);
//  - a header taken is written back byte for byte, its marks are its frame
//    ranges, and every frame of its recordings maps to a buffer of its
//    segment with the console's own 32-bit arithmetic (the sanitizers watch
//    for overflow); the size of its ".BIN" is the product of its numbers;
//  - a header refused leaves the result alone and says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "camera/BinaryFields.h"
#include "camera/FrameNumbering.h"
#include "saveout/RawHeader.h"

using camera::SegmentRecord;
using saveout::HdcHeader;

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

bool segmentsFit(const HdcHeader &h) {
    if (h.FrameRate < 1 || h.FrameRate > 1000000 || h.Shutter < h.FrameRate || h.Shutter > 1000000)
        return false;
    std::int64_t end = 0;
    for (const SegmentRecord &s : h.Segments) {
        if (s.FirstBuffer <= end || s.FirstBuffer > s.LastBuffer || s.LastBuffer > h.BufferTotal)
            return false;
        end = s.LastBuffer;
        if (s.Recorded > 2)
            return false;
        if (s.Recorded == 0)
            continue;
        for (std::int32_t b : {s.TriggerBuffer, s.OldestBuffer, s.NewestBuffer})
            if (b < s.FirstBuffer || b > s.LastBuffer)
                return false;
        const std::int64_t length = std::int64_t{s.LastBuffer} - s.FirstBuffer + 1;
        if (s.FirstFrame > s.LastFrame || std::int64_t{s.LastFrame} - s.FirstFrame + 1 > length)
            return false;
        const std::int64_t lowest = std::int64_t{s.TriggerBuffer} + s.FirstFrame;
        const std::int64_t highest = std::int64_t{s.TriggerBuffer} + s.LastFrame;
        if (lowest < s.FirstBuffer - length || highest > s.LastBuffer + length ||
            highest > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    return true;
}

// The header the bytes describe when their shape is right, read field by
// field apart from the reader.
bool expected(const QByteArray &b, HdcHeader &h) {
    if (b.size() < 32 || (b.size() - 32) % 33 != 0)
        return false;
    using camera::Int32At;
    h.Position = Int32At(b, 0);
    h.ImageWidth = Int32At(b, 4);
    h.ImageHeight = Int32At(b, 8);
    h.BufferTotal = Int32At(b, 12);
    h.SegmentCount = Int32At(b, 16);
    h.NumSegs = Int32At(b, 20);
    h.FrameRate = Int32At(b, 24);
    h.Shutter = Int32At(b, 28);
    if (h.SegmentCount < 1 || (b.size() - 32) / 33 != h.SegmentCount)
        return false;
    if (h.ImageWidth < 1 || h.ImageHeight < 1 || h.ImageWidth > 16384 || h.ImageHeight > 16384 ||
        h.BufferTotal < 1)
        return false;
    for (qsizetype at = 32; at < b.size(); at += 33) {
        SegmentRecord s;
        s.FirstBuffer = Int32At(b, at);
        s.LastBuffer = Int32At(b, at + 4);
        s.TriggerBuffer = Int32At(b, at + 8);
        s.TriggerDelay = Int32At(b, at + 12);
        s.Recorded = camera::ByteAt(b, at + 16);
        s.FirstFrame = Int32At(b, at + 17);
        s.LastFrame = Int32At(b, at + 21);
        s.OldestBuffer = Int32At(b, at + 25);
        s.NewestBuffer = Int32At(b, at + 29);
        h.Segments.push_back(s);
    }
    return segmentsFit(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    HdcHeader read;
    read.Position = -77;
    QString why;
    const bool taken = saveout::ReadHdcHeader(bytes, read, &why);
    HdcHeader shape;
    check(taken == expected(bytes, shape));
    if (!taken) {
        check(!why.isEmpty());
        check(read.Position == -77 && read.Segments.empty());
        return 0;
    }
    check(saveout::HdcBytes(read) == bytes);
    check(static_cast<std::int32_t>(read.Segments.size()) == read.SegmentCount);
    check(saveout::RawFileBytes(read) ==
          std::int64_t{read.ImageWidth} * read.ImageHeight * read.BufferTotal);
    for (const SegmentRecord &s : read.Segments) {
        check(s.MarkIn == s.FirstFrame && s.MarkOut == s.LastFrame);
        if (s.Recorded == 0)
            continue;
        const std::int32_t middle =
            static_cast<std::int32_t>((std::int64_t{s.FirstFrame} + s.LastFrame) / 2);
        for (std::int32_t frame : {s.FirstFrame, middle, s.LastFrame}) {
            const std::int32_t buffer = camera::BufferForFrame(s, frame);
            check(buffer >= s.FirstBuffer && buffer <= s.LastBuffer);
        }
    }
    return 0;
}
