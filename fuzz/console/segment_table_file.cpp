// The segment table reader ("Segments.bin") and the check of a table read
// back for a camera. The shape of the file (cameras and segments per camera,
// which the file does not store) comes from its size: c cameras of k
// segments each when the size is exactly c x (12 + 33 k). Properties:
//  - the reader takes every byte it needs and nothing else: the tables read
//    are written back byte for byte; a file too short changes nothing;
//  - a table is accepted exactly when it fits the camera, and a table that
//    fits maps every frame of its recordings to a buffer of its segment with
//    the console's own 32-bit arithmetic (checked by the sanitizers);
//  - the checked read takes all tables or changes none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "camera/SegmentFile.h"

using camera::CameraSegmentTable;
using camera::SegmentRecord;
using camera::SegmentTableFit;

namespace {

constexpr std::int32_t kGrabberDelay = 77;  // not in the file: kept on reading

void check(bool holds) {
    if (!holds)
        std::abort();
}

std::vector<CameraSegmentTable> tablesOfShape(std::size_t size) {
    std::size_t cameras = 0, segments = 0;
    for (std::size_t c = 1; c <= 4 && cameras == 0; ++c) {
        if (size % c == 0 && size / c >= 12 && (size / c - 12) % 33 == 0) {
            cameras = c;
            segments = (size / c - 12) / 33;
        }
    }
    if (cameras == 0) {
        // Any other size: a shape the file holds more than, or too little for.
        cameras = 1 + size % 4;
        const std::size_t share = size / cameras;
        segments = share >= 12 ? (share - 12) / 33 : 0;
        if ((size / 4) % 2 == 1)
            ++segments;
    }
    std::vector<CameraSegmentTable> tables(cameras);
    for (CameraSegmentTable &t : tables) {
        t.Position = -1;
        t.Segments.resize(segments);
        for (SegmentRecord &s : t.Segments)
            s.GrabberDelay = kGrabberDelay;
    }
    return tables;
}

// The conditions a table must meet to be taken back, stated on their own.
bool fits(const CameraSegmentTable &t, const SegmentTableFit &fit) {
    if (t.Position != fit.Position || t.FrameRate < 1 || t.FrameRate > camera::kMaxShutter ||
        t.Shutter < t.FrameRate || t.Shutter > camera::kMaxShutter)
        return false;
    const std::int64_t buffers = fit.BufferCount;
    if (t.Segments.empty() || static_cast<std::int64_t>(t.Segments.size()) > buffers)
        return false;
    std::int64_t end = 0;  // last buffer of the segment before
    for (const SegmentRecord &s : t.Segments) {
        if (s.FirstBuffer <= end || s.FirstBuffer > s.LastBuffer || s.LastBuffer > buffers)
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

// Frame to buffer as playback and save-out do it, in 32-bit numbers.
void playFrames(const SegmentRecord &s) {
    const std::int32_t middle =
        static_cast<std::int32_t>((std::int64_t{s.FirstFrame} + s.LastFrame) / 2);
    for (std::int32_t frame : {s.FirstFrame, middle, s.LastFrame}) {
        const int length = s.LastBuffer - s.FirstBuffer + 1;
        int buffer = s.TriggerBuffer + frame;
        if (buffer > s.LastBuffer)
            buffer -= length;
        if (buffer < s.FirstBuffer)
            buffer += length;
        check(buffer >= s.FirstBuffer && buffer <= s.LastBuffer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::vector<CameraSegmentTable> empty = tablesOfShape(size);
    std::vector<CameraSegmentTable> tables = empty;
    qsizetype needed = 0;
    for (const CameraSegmentTable &t : tables)
        needed += 12 + 33 * static_cast<qsizetype>(t.Segments.size());

    QString error;
    const bool read = camera::SegmentTableFromBytes(bytes, tables, &error);
    check(read == (bytes.size() >= needed));
    if (!read) {
        check(error == QStringLiteral("Read beyond end of file"));
        for (std::size_t c = 0; c < tables.size(); ++c)
            check(tables[c].Position == -1 && tables[c].Segments == empty[c].Segments);
        return 0;
    }
    check(camera::SegmentTableBytes(tables) == bytes.left(needed));
    for (const CameraSegmentTable &t : tables) {
        for (const SegmentRecord &s : t.Segments) {
            check(s.MarkIn == s.FirstFrame && s.MarkOut == s.LastFrame);
            check(s.GrabberDelay == kGrabberDelay);
        }
    }

    // Each table against memories of a few sizes: its own extent, a common
    // memory and the largest buffer count there is.
    std::vector<SegmentTableFit> largest;
    bool allFit = true;
    for (const CameraSegmentTable &t : tables) {
        std::int32_t extent = 0;
        for (const SegmentRecord &s : t.Segments)
            extent = std::max(extent, s.LastBuffer);
        for (std::int32_t buffers : {extent, 4096, std::numeric_limits<std::int32_t>::max()}) {
            const SegmentTableFit fit{QStringLiteral("Cam"), t.Position, buffers};
            const QString why = camera::SegmentTableMisfit(t, fit);
            check(why.isEmpty() == fits(t, fit));
            if (why.isEmpty()) {
                for (const SegmentRecord &s : t.Segments)
                    if (s.Recorded != 0)
                        playFrames(s);
            }
        }
        largest.push_back(
            {QStringLiteral("Cam"), t.Position, std::numeric_limits<std::int32_t>::max()});
        allFit = allFit && fits(t, largest.back());
    }

    // Checked as the recovering connection reads it: every table, or none.
    std::vector<CameraSegmentTable> loaded = empty;
    const bool taken = camera::CheckedSegmentTableFromBytes(bytes, loaded, largest, &error);
    check(taken == allFit);
    for (std::size_t c = 0; c < loaded.size(); ++c) {
        if (taken)
            check(loaded[c].Position == tables[c].Position &&
                  loaded[c].Segments == tables[c].Segments);
        else
            check(loaded[c].Position == -1 && loaded[c].Segments == empty[c].Segments);
    }
    if (!taken)
        check(error.startsWith(QStringLiteral("Cam (position ")));
    return 0;
}
