#include "SegmentFile.h"

#include <QFile>
#include <QSaveFile>

#include "BinaryFields.h"

namespace camera {

namespace {

void SetError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

}  // namespace

bool SaveSegmentTable(const QString &path, const std::vector<CameraSegmentTable> &cameras,
                      QString *error) {
    QByteArray data;
    for (const CameraSegmentTable &camera : cameras) {
        AppendInt32(data, camera.Position);
        AppendInt32(data, camera.FrameRate);
        AppendInt32(data, camera.Shutter);
        for (const SegmentRecord &s : camera.Segments) {
            AppendInt32(data, s.FirstBuffer);
            AppendInt32(data, s.LastBuffer);
            AppendInt32(data, s.TriggerBuffer);
            AppendInt32(data, s.TriggerDelay);
            AppendByte(data, s.Recorded);
            AppendInt32(data, s.FirstFrame);
            AppendInt32(data, s.LastFrame);
            AppendInt32(data, s.OldestBuffer);
            AppendInt32(data, s.NewestBuffer);
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}

bool LoadSegmentTable(const QString &path, std::vector<CameraSegmentTable> &cameras,
                      QString *error) {
    QFile file(path);
    if (!file.exists()) {
        SetError(error, QStringLiteral("File not found"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();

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
            s.MarkIn = s.FirstFrame;
            s.MarkOut = s.LastFrame;
            at += kSegmentFileBytesPerSegment;
        }
    }
    return true;
}

}  // namespace camera
