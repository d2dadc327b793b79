/*
 * Writes each camera's header fields and segment records as flat bytes in camera order, and reads
 * them back by fixed offsets into tables the caller has already sized, because the segment count
 * is not stored. Loading goes through ReadNamingTheFile, which reads the whole file and puts the
 * path in front of any reason. The checked load reads into a copy and tests every table against
 * its SegmentTableFit through SegmentTableMisfit. SegmentTableMisfit runs SegmentBuffersMisfit and
 * then RecordingMisfit on each segment. The caller's tables are replaced only when every table
 * passes.
 */
#include "SegmentFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <limits>

#include "ArmingNotes.h"
#include "BinaryFields.h"

namespace camera {

namespace {

// A null error pointer means the caller does not want the reason; every failure path in this file
// reports through here, so a null pointer is allowed everywhere.
void SetError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

QString Number(std::int64_t v) {
    return QString::number(v);
}

// Why a segment's buffers do not fit the camera's memory after the segment
// before it (null for the first); empty when they fit.
QString SegmentBuffersMisfit(int number, const SegmentRecord &s, const SegmentRecord *previous,
                             std::int64_t buffers) {
    // An inverted range is reported first, so the range message below always describes a range
    // that runs forward.
    if (s.FirstBuffer > s.LastBuffer)
        return QStringLiteral("segment %1 ends at buffer %2, before its first buffer %3")
            .arg(Number(number), Number(s.LastBuffer), Number(s.FirstBuffer));
    if (s.FirstBuffer < 1 || s.LastBuffer > buffers)
        return QStringLiteral(
                   "segment %1 spans buffers %2 to %3, outside the camera's buffers 1 "
                   "to %4")
            .arg(Number(number), Number(s.FirstBuffer), Number(s.LastBuffer), Number(buffers));
    // Segments must rise strictly but may leave gaps. For example, if the previous segment ends at
    // buffer 100, this one may start at 101 or later, but not at 100.
    if (previous && s.FirstBuffer <= previous->LastBuffer)
        return QStringLiteral(
                   "segment %1 starts at buffer %2, not after the end of segment %3 "
                   "at buffer %4")
            .arg(Number(number), Number(s.FirstBuffer), Number(number - 1),
                 Number(previous->LastBuffer));
    return {};
}

// Why a segment's recording cannot be played from its buffers; empty when it
// can. Frame f of a recording is in buffer TriggerBuffer + f, brought into
// the segment by one turn of its ring at most.
QString RecordingMisfit(int number, const SegmentRecord &s) {
    // An unknown state is refused before any field is trusted. State 0 passes at once because
    // nothing is played from an empty segment.
    if (s.Recorded > 2)
        return QStringLiteral("segment %1 has the unknown recorded state %2")
            .arg(Number(number), Number(s.Recorded));
    if (s.Recorded == 0)
        return {};  // empty: nothing is played from it

    // The trigger, oldest and newest buffers all go through the same containment test. The first
    // one outside FirstBuffer..LastBuffer names itself in the message.
    const std::pair<const char *, std::int32_t> buffersInside[] = {
        {"trigger", s.TriggerBuffer}, {"oldest", s.OldestBuffer}, {"newest", s.NewestBuffer}};
    for (const auto &[what, buffer] : buffersInside) {
        if (buffer < s.FirstBuffer || buffer > s.LastBuffer)
            return QStringLiteral("segment %1 has its %2 buffer %3 outside its buffers %4 to %5")
                .arg(Number(number), QString::fromLatin1(what), Number(buffer),
                     Number(s.FirstBuffer), Number(s.LastBuffer));
    }

    if (s.FirstFrame > s.LastFrame)
        return QStringLiteral("segment %1 has its first frame %2 after its last frame %3")
            .arg(Number(number), Number(s.FirstFrame), Number(s.LastFrame));
    // Both differences are taken in 64 bits, so two arbitrary 32-bit fields cannot overflow when
    // subtracted.
    const std::int64_t length = std::int64_t{s.LastBuffer} - s.FirstBuffer + 1;
    const std::int64_t frames = std::int64_t{s.LastFrame} - s.FirstFrame + 1;
    if (frames > length)
        return QStringLiteral("segment %1 holds frames %2 to %3, more than its %4 buffers")
            .arg(Number(number), Number(s.FirstFrame), Number(s.LastFrame), Number(length));
    // Worked example: buffers 101..200 give a length of 100. Trigger 150 with frames -60..30 gives
    // 91 frames, which is no more than 100. Lowest is 90 and highest is 180, so both lie within
    // 1..300.
    const std::int64_t lowest = std::int64_t{s.TriggerBuffer} + s.FirstFrame;
    const std::int64_t highest = std::int64_t{s.TriggerBuffer} + s.LastFrame;
    // Frames may reach one full turn below the first buffer or one turn above the last. Because
    // highest is capped at the 32-bit maximum, TriggerBuffer + frame stays representable for every
    // frame.
    if (lowest < s.FirstBuffer - length || highest > s.LastBuffer + length ||
        highest > std::numeric_limits<std::int32_t>::max())
        return QStringLiteral(
                   "segment %1 puts frames %2 to %3 at buffers %4 to %5, beyond one "
                   "turn of its buffers %6 to %7")
            .arg(Number(number), Number(s.FirstFrame), Number(s.LastFrame), Number(lowest),
                 Number(highest), Number(s.FirstBuffer), Number(s.LastBuffer));
    return {};
}

// A reason about the file, naming it.
QString AboutFile(const QString &path, const QString &reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

// The whole file; a missing or unreadable file fails with the reason.
bool ReadWholeFile(const QString &path, QByteArray &data, QString *error) {
    // Existence is tested separately so a missing file gets its own "File not found" reason
    // instead of the open error text.
    QFile file(path);
    if (!file.exists()) {
        SetError(error, AboutFile(path, QStringLiteral("File not found")));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, AboutFile(path, file.errorString()));
        return false;
    }
    data = file.readAll();
    return true;
}

// Runs a read of the file's bytes; its reason, when it fails, names the file.
template <typename Read>
bool ReadNamingTheFile(const QString &path, QString *error, Read read) {
    QByteArray data;
    if (!ReadWholeFile(path, data, error))
        return false;
    // The inner read writes its reason here, not into error, so the reason reaches the caller only
    // once, with the path in front.
    QString why;
    if (read(data, &why))
        return true;
    SetError(error, AboutFile(path, why));
    return false;
}

}  // namespace

// The write order fixes the layout, and it must match the read offsets in SegmentTableFromBytes:
// 0, 4, 8, 12, 16 (one byte), 17, 21, 25, 29, which gives 33 bytes per segment. GrabberDelay, the
// marks, Saved and Downloaded are not written.
QByteArray SegmentTableBytes(const std::vector<CameraSegmentTable> &cameras) {
    QByteArray data;
    for (const CameraSegmentTable &camera : cameras) {
        AppendInt32(data, camera.Position);
        AppendInt32(data, camera.FrameRate);
        AppendInt32(data, camera.Shutter);
        for (const SegmentRecord &s : camera.Segments) {
            AppendInt32(data, s.FirstBuffer);
            AppendInt32(data, s.LastBuffer);
            AppendInt32(data, s.TriggerBuffer);
            // NotTriggered has no field of its own in the file. For a segment holding a recording
            // it is written only as kNotTriggeredDelay in the delay slot. An empty segment writes
            // its TriggerDelay, whatever the flag.
            AppendInt32(data,
                        s.NotTriggered && s.Recorded != 0 ? kNotTriggeredDelay : s.TriggerDelay);
            AppendByte(data, s.Recorded);
            AppendInt32(data, s.FirstFrame);
            AppendInt32(data, s.LastFrame);
            AppendInt32(data, s.OldestBuffer);
            AppendInt32(data, s.NewestBuffer);
        }
    }
    return data;
}

bool SaveSegmentTable(const QString &path, const std::vector<CameraSegmentTable> &cameras,
                      QString *error) {
    const QByteArray data = SegmentTableBytes(cameras);
    // QSaveFile writes to a temporary file and renames it on commit. A failed open, a short write
    // or a failed commit leaves the target untouched and reports the file's errorString.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        SetError(error, AboutFile(path, file.errorString()));
        return false;
    }
    return true;
}

bool SegmentTableFromBytes(const QByteArray &data, std::vector<CameraSegmentTable> &cameras,
                           QString *error) {
    // The total size is checked before anything is assigned, so a short file changes no table.
    // Example: two cameras with 4 and 8 segments need 12 + 4*33 = 144 plus 12 + 8*33 = 276, so 420
    // bytes.
    qsizetype needed = 0;
    for (const CameraSegmentTable &camera : cameras) {
        needed += kSegmentFileCameraHeaderBytes +
                  static_cast<qsizetype>(camera.Segments.size()) * kSegmentFileBytesPerSegment;
    }
    if (data.size() < needed) {
        SetError(error, QStringLiteral("Read beyond end of file"));
        return false;
    }

    qsizetype at = 0;
    for (CameraSegmentTable &camera : cameras) {
        camera.Position = Int32At(data, at);
        camera.FrameRate = Int32At(data, at + 4);
        camera.Shutter = Int32At(data, at + 8);
        at += kSegmentFileCameraHeaderBytes;
        for (SegmentRecord &s : camera.Segments) {
            s.FirstBuffer = Int32At(data, at);
            s.LastBuffer = Int32At(data, at + 4);
            s.TriggerBuffer = Int32At(data, at + 8);
            s.TriggerDelay = Int32At(data, at + 12);
            s.Recorded = ByteAt(data, at + 16);
            s.FirstFrame = Int32At(data, at + 17);
            s.LastFrame = Int32At(data, at + 21);
            s.OldestBuffer = Int32At(data, at + 25);
            s.NewestBuffer = Int32At(data, at + 29);
            // The marks are reset to the whole frame range read from the file. Fields that are not
            // assigned in this loop keep the values the caller's records held.
            s.MarkIn = s.FirstFrame;
            s.MarkOut = s.LastFrame;
            ReadNotTriggeredMark(s);
            at += kSegmentFileBytesPerSegment;
        }
    }
    return true;
}

bool LoadSegmentTable(const QString &path, std::vector<CameraSegmentTable> &cameras,
                      QString *error) {
    return ReadNamingTheFile(path, error, [&](const QByteArray &data, QString *why) {
        return SegmentTableFromBytes(data, cameras, why);
    });
}

// Position is checked first, so a table stored for another camera is reported as such and not as
// bad values.
QString SegmentTableMisfit(const CameraSegmentTable &table, const SegmentTableFit &fit) {
    if (table.Position != fit.Position)
        return QStringLiteral("it was stored for the camera in position %1")
            .arg(Number(table.Position));
    // The frame rate must lie in 1..kMaxShutter. The shutter must lie between the frame rate and
    // kMaxShutter. For example, at 500 fps, shutters 1/500 through 1/1000000 are accepted.
    if (table.FrameRate < 1 || table.FrameRate > kMaxShutter)
        return QStringLiteral("its frame rate %1 is outside 1 to %2")
            .arg(Number(table.FrameRate), Number(kMaxShutter));
    // The exposure never exceeds one frame period.
    if (table.Shutter < table.FrameRate || table.Shutter > kMaxShutter)
        return QStringLiteral("its shutter 1/%1 is outside 1/%2 to 1/%3")
            .arg(Number(table.Shutter), Number(table.FrameRate), Number(kMaxShutter));

    const std::int64_t buffers = fit.BufferCount;
    const auto count = static_cast<std::int64_t>(table.Segments.size());
    // Each segment needs at least one buffer, so there must be at least one segment and one
    // buffer, and no more segments than buffers.
    if (count == 0)
        return QStringLiteral("the camera has no memory segments");
    if (buffers < 1)
        return QStringLiteral("the camera's memory holds no frame buffers");
    if (count > buffers)
        return QStringLiteral("the camera's %1 buffers cannot hold %2 segments")
            .arg(Number(buffers), Number(count));

    // previous lets each segment be compared with the one before it. number is 1-based for
    // messages. The first segment that fails ends the check with its reason.
    const SegmentRecord *previous = nullptr;
    int number = 1;
    for (const SegmentRecord &s : table.Segments) {
        QString why = SegmentBuffersMisfit(number, s, previous, buffers);
        if (why.isEmpty())
            why = RecordingMisfit(number, s);
        if (!why.isEmpty())
            return why;
        previous = &s;
        ++number;
    }
    return {};
}

bool CheckedSegmentTableFromBytes(const QByteArray &data, std::vector<CameraSegmentTable> &cameras,
                                  const std::vector<SegmentTableFit> &fits, QString *error) {
    // The two vectors are indexed together below, so they must have the same length.
    if (fits.size() != cameras.size()) {
        SetError(error, QStringLiteral("The segment table cannot be read: %1 tables for %2 cameras")
                            .arg(Number(static_cast<std::int64_t>(cameras.size())),
                                 Number(static_cast<std::int64_t>(fits.size()))));
        return false;
    }
    // The bytes are read into a copy, sized from the caller's tables so the segment counts come
    // from the cameras. Any failure, in reading or in checking, leaves cameras as it was.
    std::vector<CameraSegmentTable> read = cameras;
    if (!SegmentTableFromBytes(data, read, error))
        return false;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const QString why = SegmentTableMisfit(read[i], fits[i]);
        if (why.isEmpty())
            continue;
        SetError(error, QStringLiteral("%1 (position %2): the stored segment table does not fit "
                                       "this camera, %3. Its recordings cannot be recovered.")
                            .arg(fits[i].CameraName, Number(fits[i].Position), why));
        return false;
    }
    // The caller's tables are replaced only here, after every table has fitted.
    cameras = std::move(read);
    return true;
}

bool LoadCheckedSegmentTable(const QString &path, std::vector<CameraSegmentTable> &cameras,
                             const std::vector<SegmentTableFit> &fits, QString *error) {
    // Reasons from the checked read already name the camera; ReadNamingTheFile also puts the file
    // path in front of them.
    return ReadNamingTheFile(path, error, [&](const QByteArray &data, QString *why) {
        return CheckedSegmentTableFromBytes(data, cameras, fits, why);
    });
}

}  // namespace camera
