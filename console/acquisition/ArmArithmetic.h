// The arithmetic of arming and recording: post-trigger counts, the delays
// handed to the grabber and used for numbering, the pre-trigger time, the
// record information of a finished ring capture, the software trigger's stop
// buffer, unit masks and the master camera. No window, no grabber calls.
#pragma once

#include <QLine>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>
#include <vector>

namespace camera {
struct SegmentRecord;
}

namespace acquisition {

// Entries of the trigger-position list.
enum class TriggerPosition { Start = 0, Center = 1, End = 2, Custom = 3 };

// Post-trigger count D for a segment of n frames: Start n - 1, Center n div 2,
// End 0, Custom the stored custom count. Kept inside 0 .. n - 1 so the trigger
// frame itself is always part of the ring.
int PostTriggerCount(int triggerIndex, int n, int customFrames);

// D as used for frame numbering: D plus the segment's first buffer when that
// is not buffer 1.
int NumberingDelay(int d, int firstBuffer);

// Milliseconds the grabbers need to fill the n - d frames before the trigger
// at the frame rate, rounded half to even; at least 1.
int PreTriggerTimeMs(int n, int d, double frameRate);

// Where a finished ring capture put its frames.
struct RecordInfo {
    int NewestBuffer = 0;
    int OldestBuffer = 0;
    int TriggerBuffer = 0;
    int FirstFrame = 0;
    int LastFrame = 0;
};

// The recording in the segment first..last whose capture ended on `newest`,
// d frames after its trigger. The ring holds the last n frames, d - n + 1 to
// d. A d of n or more (a software trigger whose stop came late) leaves the
// trigger frame itself overwritten: the trigger buffer is the buffer it was
// in, and the recording starts after it.
RecordInfo ComputeRecordInfo(int newest, int first, int last, int d);

// Stores the record information in a segment and marks it recorded, with the
// marked range the whole recording.
void StoreRecordInfo(camera::SegmentRecord &segment, const RecordInfo &info);

// The diagnostic lines of one camera's recording (segment counted from 1).
QStringList RecordLogLines(int board, int segmentNumber, const camera::SegmentRecord &segment);

// The buffer a software trigger at buffer c waits for: d frames later in the
// ring of n buffers ending at lastBuffer.
int SoftTriggerStopBuffer(int c, int d, int n, int lastBuffer);

// How long the software trigger's wait may rest with framesLeft frames still
// to come at the frame rate, in microseconds: it sleeps through all but the
// last two frames and 2 ms, at most 10 ms at a time, and spins for the rest.
// A thread that slept gets the core back as soon as it wakes, so the short
// spin at the end stops the grabbers on their frame even on a busy machine.
int SoftTriggerRestUs(int framesLeft, double frameRate);

// Frames the ring first..last moved on from buffer `from` to buffer `to`.
int BuffersAdvanced(int from, int to, int first, int last);

// The unit mask that addresses every camera of the positions given.
int AllCamerasUnitMask(const std::vector<int> &positions);

// Slot of the first camera whose setup is "Master"; slot 0 when none is.
struct CameraRole {
    int slot;
    QString setup;
};
int MasterSlot(const std::vector<CameraRole> &cameras);

// The centre cross-hair of a picture: a vertical line at width div 2 and a
// horizontal line at height div 2, each across the whole picture.
struct CrossHair {
    QLine vertical;
    QLine horizontal;
};
CrossHair CrossHairLines(int width, int height);
inline constexpr int kLiveCrossHairPen = 5;

// Thread priority of the "CPri" setting (0 lowest .. 5 time critical); none
// for any other value.
std::optional<QThread::Priority> CapturePriority(int cpri);

// The live view's status line: a time of day, " Buffer: ", the buffer.
QString BufferStatusText(const QString &time, int buffer);

}  // namespace acquisition
