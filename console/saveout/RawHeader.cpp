/*
 * Turns the ".HDC" header of a raw recording into bytes and back, and sizes the ".BIN" file it
 * describes. HdcBytes writes the eight fixed numbers and then one record for each entry of
 * Segments. ReadHdcHeader reads the same layout back. Before it parses any record it checks the
 * size, the counts, the picture size and the buffers, and then it passes the segments to the
 * camera's own segment table check. RawFileBytes multiplies width, height and buffers with
 * overflow checks, so a loader can compare the result with the real file size.
 */
#include "RawHeader.h"

#include <limits>

#include "camera/BinaryFields.h"
#include "camera/SegmentFile.h"

namespace saveout {

namespace {

using camera::AppendByte;
using camera::AppendInt32;
using camera::ByteAt;
using camera::Int32At;

// The sensors have at most 1280 x 1024 pixels; a little room for others.
constexpr std::int32_t kLargestSide = 16384;
// RawFileBytes multiplies by this, so changing it changes the ".BIN" size that every load expects.
constexpr std::int64_t kRawBytesPerPixel = 1;

// Stores the reason only when the caller asked for one, and returns false so that a check can end
// with return fail(...).
bool fail(QString *why, const QString &text) {
    if (why)
        *why = text;
    return false;
}

}  // namespace

QByteArray HdcBytes(const HdcHeader &h) {
    QByteArray out;
    // Reserves exactly what is written: 32 bytes plus 33 per segment. Two segments give 98 bytes.
    out.reserve(kHdcFixedBytes + kHdcBytesPerSegment * static_cast<qsizetype>(h.Segments.size()));
    for (std::int32_t v : {h.Position, h.ImageWidth, h.ImageHeight, h.BufferTotal, h.SegmentCount,
                           h.NumSegs, h.FrameRate, h.Shutter})
        AppendInt32(out, v);
    // The field order must match the offsets ReadHdcHeader uses, with Recorded as the single byte
    // at 16. Otherwise saved headers load with shifted values.
    for (const camera::SegmentRecord &s : h.Segments) {
        AppendInt32(out, s.FirstBuffer);
        AppendInt32(out, s.LastBuffer);
        AppendInt32(out, s.TriggerBuffer);
        AppendInt32(out, s.TriggerDelay);
        AppendByte(out, s.Recorded);
        AppendInt32(out, s.FirstFrame);
        AppendInt32(out, s.LastFrame);
        AppendInt32(out, s.OldestBuffer);
        AppendInt32(out, s.NewestBuffer);
    }
    return out;
}

bool ReadHdcHeader(const QByteArray &bytes, HdcHeader &header, QString *why) {
    // An empty header is tested first, so it gets its own message instead of the too-short one.
    if (bytes.isEmpty())
        return fail(why, QStringLiteral("it is empty (the camera was not connected when it was "
                                        "saved)"));
    if (bytes.size() < kHdcFixedBytes)
        return fail(why, QStringLiteral("it holds %1 bytes, fewer than the %2 of its fixed part")
                             .arg(bytes.size())
                             .arg(kHdcFixedBytes));
    HdcHeader h;
    h.Position = Int32At(bytes, 0);
    h.ImageWidth = Int32At(bytes, 4);
    h.ImageHeight = Int32At(bytes, 8);
    h.BufferTotal = Int32At(bytes, 12);
    h.SegmentCount = Int32At(bytes, 16);
    h.NumSegs = Int32At(bytes, 20);
    h.FrameRate = Int32At(bytes, 24);
    h.Shutter = Int32At(bytes, 28);

    // The bytes after the fixed part must split into whole 33-byte records. For example, 98 bytes
    // leave 66, which is two records; 99 bytes leave 67 and fail.
    const qsizetype records = bytes.size() - kHdcFixedBytes;
    if (records % kHdcBytesPerSegment != 0)
        return fail(why, QStringLiteral("its %1 bytes do not end with a whole segment record")
                             .arg(bytes.size()));
    // SegmentCount must be at least 1 and must equal the number of records present, so the loop
    // below never reads past the end of bytes.
    if (h.SegmentCount < 1 || records / kHdcBytesPerSegment != h.SegmentCount)
        return fail(why, QStringLiteral("it names %1 segments but holds %2 segment records")
                             .arg(h.SegmentCount)
                             .arg(records / kHdcBytesPerSegment));
    if (h.ImageWidth < 1 || h.ImageHeight < 1 || h.ImageWidth > kLargestSide ||
        h.ImageHeight > kLargestSide)
        return fail(why, QStringLiteral("its picture size %1 x %2 is no camera's")
                             .arg(h.ImageWidth)
                             .arg(h.ImageHeight));
    if (h.BufferTotal < 1)
        return fail(why, QStringLiteral("it names %1 frame buffers").arg(h.BufferTotal));

    // Records are parsed only now that their count is proven; each one starts 33 bytes after the
    // one before.
    h.Segments.resize(static_cast<std::size_t>(h.SegmentCount));
    qsizetype at = kHdcFixedBytes;
    for (camera::SegmentRecord &s : h.Segments) {
        s.FirstBuffer = Int32At(bytes, at);
        s.LastBuffer = Int32At(bytes, at + 4);
        s.TriggerBuffer = Int32At(bytes, at + 8);
        s.TriggerDelay = Int32At(bytes, at + 12);
        s.Recorded = ByteAt(bytes, at + 16);
        s.FirstFrame = Int32At(bytes, at + 17);
        s.LastFrame = Int32At(bytes, at + 21);
        s.OldestBuffer = Int32At(bytes, at + 25);
        s.NewestBuffer = Int32At(bytes, at + 29);
        // The marks are not stored, so each segment's marks start as its whole frame range.
        s.MarkIn = s.FirstFrame;
        s.MarkOut = s.LastFrame;
        at += kHdcBytesPerSegment;
    }
    // The rate, shutter and segments pass the check a stored segment table
    // gets, against the buffers the header names.
    const camera::CameraSegmentTable table{h.Position, h.FrameRate, h.Shutter, h.Segments};
    const QString misfit =
        camera::SegmentTableMisfit(table, {QString(), h.Position, h.BufferTotal});
    if (!misfit.isEmpty())
        return fail(why, misfit);
    // The caller's header changes only after every check has passed, because all parsing went into
    // the local h.
    header = std::move(h);
    return true;
}

std::int64_t RawFileBytes(const HdcHeader &h) {
    std::int64_t pixels = 0, bytes = 0;
    // Negative fields, or a product beyond 64 bits, give -1, which RawRecordingMisfit treats as a
    // file that is too short. For example, 1280 x 1024 with 100 buffers gives 131072000 bytes.
    if (h.ImageWidth < 0 || h.ImageHeight < 0 || h.BufferTotal < 0 ||
        __builtin_mul_overflow(std::int64_t{h.ImageWidth}, std::int64_t{h.ImageHeight}, &pixels) ||
        __builtin_mul_overflow(pixels * kRawBytesPerPixel, std::int64_t{h.BufferTotal}, &bytes))
        return -1;
    return bytes;
}

}  // namespace saveout
