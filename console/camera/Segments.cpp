/*
 * Divides a camera's frame buffers into equal consecutive segments, given a length, a segment
 * count or a time in seconds; the count and seconds forms both reduce to DivideSegments. If no
 * segment can be made, the camera falls back to one segment of all buffers and the stored settings
 * are rewritten. The file also keeps each segment's Saved ranges and raises Recorded to 2 once the
 * saved frames cover the whole recording.
 */
#include "Segments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Rounding.h"
#include "platform/MessageBox.h"
#include "state/Settings.h"

namespace camera {

namespace {

void FallBackToOneSegment(const QString &message) {
    platform::ShowError(message);
    // Rewriting the settings makes the next division from settings ask for one segment and a
    // custom length of "10".
    state::Lumoreg().NumSegs = 1;
    state::Lumoreg().CustomLen = "10";
}

}  // namespace

void NoteFramesSaved(SegmentRecord &s, std::int32_t first, std::int32_t last) {
    if (s.Recorded == 0)
        return;
    // The save is clipped to the recording. Example: for a recording of -50..49, a save of
    // -100..10 adds -50..10. A save lying wholly outside gives first > last, which Add ignores.
    s.Saved.Add(std::max(first, s.FirstFrame), std::min(last, s.LastFrame));
    // This only raises Recorded to 2; a partial save never lowers it.
    if (s.Saved.Covers(s.FirstFrame, s.LastFrame))
        s.Recorded = 2;
}

void NoteRecordingSaved(SegmentRecord &s) {
    NoteFramesSaved(s, s.FirstFrame, s.LastFrame);
}

void DivideSegments(SegmentMemory &memory, std::int64_t length, const QString &cameraName) {
    std::int64_t count = 0;
    if (length < 1) {
        // A zero length would divide by zero: refuse it the way too few
        // buffers are refused.
        FallBackToOneSegment(cameraName +
                             QStringLiteral(". A record length of less than one frame cannot be "
                                            "used, changing to 1 segment."));
        length = memory.BufferTotal;
        count = 1;
    } else {
        // Integer division leaves any remainder buffers unused. Example: 1000 buffers at length
        // 300 make 3 segments over buffers 1..900, and buffers 901..1000 are not used.
        count = memory.BufferTotal / length;
        if (count == 0) {
            FallBackToOneSegment(cameraName + QStringLiteral(". Not enough memory to create") +
                                 QStringLiteral(" any segments with the current memory "
                                                "segmentation settings, ") +
                                 QStringLiteral("changing to 1 segment."));
            length = memory.BufferTotal;
            count = 1;
        }
    }

    memory.SegmentLength = static_cast<std::int32_t>(length);
    memory.SegmentCount = static_cast<std::int32_t>(count);
    // resize keeps the records that already exist together with their recording fields. Only their
    // buffer bounds and trigger buffer are rewritten below.
    memory.Segments.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        SegmentRecord &s = memory.Segments[static_cast<std::size_t>(i)];
        s.FirstBuffer = static_cast<std::int32_t>(i * length + 1);
        s.LastBuffer = static_cast<std::int32_t>((i + 1) * length);
        // Example at length 300: segment index 1 gets buffers 301..600, with its trigger buffer at
        // 302.
        s.TriggerBuffer = static_cast<std::int32_t>(i * length + 2);
    }
}

void SegmentsByCount(SegmentMemory &memory, int n, const QString &cameraName) {
    // An n below 1 becomes length 0, which takes the refusal path in DivideSegments.
    DivideSegments(memory, n >= 1 ? memory.BufferTotal / n : 0, cameraName);
}

void SegmentsBySeconds(SegmentMemory &memory, double seconds, int frameRate,
                       const QString &cameraName) {
    const double frames = static_cast<double>(frameRate) * seconds;
    // Beyond the buffer range every length behaves alike: too long.
    const double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // NaN becomes 0 and is refused. A value above the 32-bit range becomes one past the maximum,
    // so the division gives 0 segments and falls back. Otherwise the value is truncated; for
    // example, 2.5 s at 500 fps gives 1250, and 0.9 s at 1 fps gives 0, which is refused.
    const std::int64_t length =
        std::isnan(frames)
            ? 0
            : (frames > limit ? static_cast<std::int64_t>(limit) + 1 : TruncToInt(frames));
    DivideSegments(memory, length, cameraName);
}

QString RecordTimeText(std::int64_t frames, int frameRate) {
    if (frameRate <= 0)
        return QStringLiteral("0");
    // Example: 1250 frames at 500 fps gives "2.5", and 1 frame at 3 fps gives "0.333333".
    return QString::number(static_cast<double>(frames) / frameRate, 'g', 6);
}

}  // namespace camera
