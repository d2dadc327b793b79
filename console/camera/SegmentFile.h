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

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "Segments.h"

namespace camera {

inline constexpr int kSegmentFileBytesPerSegment = 33;
inline constexpr int kSegmentFileCameraHeaderBytes = 12;
// The shortest exposure the console sets is one microsecond.
inline constexpr std::int32_t kMaxShutter = 1000000;

// The part of one camera the file holds.
struct CameraSegmentTable {
    std::int32_t Position = 0;
    std::int32_t FrameRate = 0;
    std::int32_t Shutter = 0;
    // Fields the file does not hold (GrabberDelay) keep their values on
    // reading.
    std::vector<SegmentRecord> Segments;
};

// The camera a stored table is read back for.
struct SegmentTableFit {
    QString CameraName;
    std::int32_t Position = 0;
    // Frame buffers of the camera's memory at the window the recordings were
    // made with.
    std::int32_t BufferCount = 0;
};

// The bytes of the file for these tables.
QByteArray SegmentTableBytes(const std::vector<CameraSegmentTable> &cameras);

// Writes the file atomically (temporary file, then rename), so a crash
// during the write leaves the previous table in place. On failure returns
// false with the reason in error.
bool SaveSegmentTable(const QString &path, const std::vector<CameraSegmentTable> &cameras,
                      QString *error = nullptr);

// Reads file bytes into the given tables, each with as many segments as its
// Segments table holds now (the camera's current segment count); every
// segment's marks become its frame range. Bytes beyond the tables are
// ignored. Too few bytes fail with the reason in error and change nothing.
bool SegmentTableFromBytes(const QByteArray &data, std::vector<CameraSegmentTable> &cameras,
                           QString *error = nullptr);

// SegmentTableFromBytes over the file; a missing file fails too.
bool LoadSegmentTable(const QString &path, std::vector<CameraSegmentTable> &cameras,
                      QString *error = nullptr);

// Why a table read back cannot be taken for the camera, empty when it fits:
// it must have been stored for the camera's position, with a usable frame
// rate and shutter; its segments must lie inside the camera's buffers in
// order without overlapping; a segment holding a recording (Recorded 1 or 2)
// must have its trigger, oldest and newest buffers inside it and frame
// numbers that reach its buffers within one turn of the ring, so
// TriggerBuffer + frame stays a valid 32-bit number.
QString SegmentTableMisfit(const CameraSegmentTable &table, const SegmentTableFit &fit);

// SegmentTableFromBytes for the cameras of fits (one per table), then every
// table checked against its camera. Nothing changes unless all of them fit; a
// table that does not fit fails with an error naming the camera and what is
// wrong.
bool CheckedSegmentTableFromBytes(const QByteArray &data, std::vector<CameraSegmentTable> &cameras,
                                  const std::vector<SegmentTableFit> &fits,
                                  QString *error = nullptr);

// CheckedSegmentTableFromBytes over the file; a missing file fails too.
bool LoadCheckedSegmentTable(const QString &path, std::vector<CameraSegmentTable> &cameras,
                             const std::vector<SegmentTableFit> &fits, QString *error = nullptr);

}  // namespace camera
