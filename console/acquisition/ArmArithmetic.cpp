/*
 * Free functions that turn a segment's frame count, trigger position and frame rate into the
 * numbers arming and recording need: the post-trigger count D, its numbering form, the pre-trigger
 * time, and the ring positions of a finished capture, which StoreRecordInfo writes into a segment.
 * They also compute the software trigger's stop buffer and rest time, ring distance, unit masks,
 * the master slot, the cross-hair, the capture priority and the status text. No call keeps state
 * between calls.
 */
#include "ArmArithmetic.h"

#include <algorithm>

#include "camera/Rounding.h"
#include "camera/Segments.h"

namespace acquisition {

int PostTriggerCount(int triggerIndex, int n, int customFrames) {
    if (n <= 0)
        return 0;
    int d = 0;
    // An index outside 0..3 matches no case and leaves d at 0, as End does.
    switch (static_cast<TriggerPosition>(triggerIndex)) {
        case TriggerPosition::Start:
            d = n - 1;
            break;
        case TriggerPosition::Center:
            d = n / 2;
            break;
        case TriggerPosition::End:
            d = 0;
            break;
        case TriggerPosition::Custom:
            d = customFrames;
            break;
    }
    // Clamping keeps D a frame within the ring: with n = 10, a Custom count of 15 becomes 9 and -3
    // becomes 0.
    return std::clamp(d, 0, n - 1);
}

int NumberingDelay(int d, int firstBuffer) {
    // Example: d 5 with first buffer 101 gives 106; with first buffer 1 it stays 5.
    return firstBuffer != 1 ? d + firstBuffer : d;
}

int PreTriggerTimeMs(int n, int d, double frameRate) {
    if (frameRate <= 0)
        return 1;
    // Example: n 100, d 20 at 500 fps gives 1000 * 80 / 500 = 160 ms.
    const auto ms = camera::RoundToInt(1000.0 * (n - d) / frameRate);
    // A result of 0 or less (a d of n or more) becomes 1, and one above the largest int is capped
    // there.
    return ms <= 0 ? 1 : static_cast<int>(std::min<std::int64_t>(ms, 0x7fffffff));
}

RecordInfo ComputeRecordInfo(int newest, int first, int last, int d) {
    const int n = last - first + 1;
    RecordInfo r;
    r.NewestBuffer = newest;
    // The oldest buffer is the one after the newest, wrapping from last back to first.
    r.OldestBuffer = newest + 1 > last ? first : newest + 1;
    r.TriggerBuffer = newest - d;
    // Counting d back from newest may pass first, so n is added once: ring 1..10, newest 3, d 5
    // gives -2 + 10 = 8.
    if (r.TriggerBuffer < first)
        r.TriggerBuffer += n;
    // Frames are numbered from the trigger frame 0: with n 10 and d 5 the ring holds frames -4 to
    // 5.
    r.FirstFrame = d - n + 1;
    r.LastFrame = d;
    return r;
}

void StoreRecordInfo(camera::SegmentRecord &segment, const RecordInfo &info) {
    segment.NewestBuffer = info.NewestBuffer;
    segment.OldestBuffer = info.OldestBuffer;
    segment.TriggerBuffer = info.TriggerBuffer;
    segment.FirstFrame = info.FirstFrame;
    segment.LastFrame = info.LastFrame;
    camera::TakeUnsavedRecording(segment);
    segment.MarkIn = info.FirstFrame;
    segment.MarkOut = info.LastFrame;
}

QStringList RecordLogLines(int board, int segmentNumber, const camera::SegmentRecord &segment) {
    const QString head = QStringLiteral("cam%1 Segment %2, ").arg(board).arg(segmentNumber);
    // Each field becomes its own line under the same prefix, e.g. "cam2 Segment 1, Trigger Delay:
    // 40"; First Buffer shows the oldest buffer and Last Buffer the newest.
    const std::pair<const char *, int> fields[] = {
        {"Trigger Delay: ", segment.TriggerDelay}, {"Trigger Buffer: ", segment.TriggerBuffer},
        {"First Buffer: ", segment.OldestBuffer},  {"Last Buffer: ", segment.NewestBuffer},
        {"First Frame: ", segment.FirstFrame},     {"Last Frame: ", segment.LastFrame},
        {"Analysed: ", segment.Recorded}};
    QStringList lines;
    for (const auto &[name, value] : fields)
        lines << head + QLatin1String(name) + QString::number(value);
    return lines;
}

int SoftTriggerStopBuffer(int c, int d, int n, int lastBuffer) {
    const int stop = c + d;
    // A stop past lastBuffer wraps back by n once: c 8, d 5, n 10, lastBuffer 10 gives 13 - 10 =
    // 3.
    return stop > lastBuffer ? stop - n : stop;
}

int SoftTriggerRestUs(int framesLeft, double frameRate) {
    constexpr int kSpinFrames = 2;
    constexpr double kWakeMarginUs = 2000, kLongestRestUs = 10000;
    if (frameRate <= 0 || framesLeft <= kSpinFrames)
        return 0;
    // Example: 12 frames left at 1000 fps give 10 frames of 10000 us, less the 2000 us margin,
    // 8000 us; at 100 fps the result is capped at 10000.
    const double us = (framesLeft - kSpinFrames) * 1e6 / frameRate - kWakeMarginUs;
    return us > 0 ? static_cast<int>(std::min(us, kLongestRestUs)) : 0;
}

int BuffersAdvanced(int from, int to, int first, int last) {
    const int n = last - first + 1;
    if (n <= 0)
        return 0;
    // Adding n before the second modulo turns a backward difference into the forward distance:
    // ring 1..10 from 9 to 2 gives (-7 % 10 + 10) % 10 = 3.
    return ((to - from) % n + n) % n;
}

int AllCamerasUnitMask(const std::vector<int> &positions) {
    int mask = 0;
    // Positions outside 1..4 are skipped; position p sets bit p - 1, so positions 1 and 3 give
    // 0b101 = 5.
    for (int p : positions)
        if (p >= 1 && p <= 4)
            mask |= 1 << (p - 1);
    return mask;
}

int MasterSlot(const std::vector<CameraRole> &cameras) {
    // The comparison is case-sensitive and the first match wins.
    for (const CameraRole &c : cameras)
        if (c.setup == QStringLiteral("Master"))
            return c.slot;
    return 0;
}

CrossHair CrossHairLines(int width, int height) {
    const int x = width / 2, y = height / 2;
    return {QLine(x, 0, x, height), QLine(0, y, width, y)};
}

std::optional<QThread::Priority> CapturePriority(int cpri) {
    static constexpr QThread::Priority kLevels[] = {
        QThread::LowestPriority, QThread::LowPriority,     QThread::NormalPriority,
        QThread::HighPriority,   QThread::HighestPriority, QThread::TimeCriticalPriority};
    // Indices 0..5 map in order onto kLevels; anything else yields no priority.
    if (cpri < 0 || cpri > 5)
        return std::nullopt;
    return kLevels[cpri];
}

QString BufferStatusText(const QString &time, int buffer) {
    return time + QStringLiteral(" Buffer: ") + QString::number(buffer);
}

}  // namespace acquisition
