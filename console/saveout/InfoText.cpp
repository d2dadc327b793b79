/*
 * Builds the lines of a save's information text file from camera fields and writes them, one per
 * line, with CRLF endings. CameraInfoOf copies the camera's fields, CameraInfoLines lays them out
 * under padded labels, and SingleSaveInfoLines frames them for a one-camera save.
 * WriteInfoTextBesideSave writes the lines and only reports a failure, so the saved video or
 * images stay in place.
 */
#include "InfoText.h"

#include <QFileInfo>

#include "camera/TarvoClass.h"
#include "platform/FileFailure.h"
#include "platform/MessageBox.h"

namespace saveout {

namespace {

// Labels are padded to 21 characters, so every value starts after ": " in the same column.
constexpr int kLabelWidth = 21;

}  // namespace

CameraInfo CameraInfoOf(const camera::TSonOfLumoCam &cam) {
    // Brace order must follow CameraInfo's member order.
    return {cam.Mono != 0,     cam.SerialText, cam.ModelText, cam.ProductIdText,
            cam.VersionNumber, cam.FrameRate,  cam.Shutter};
}

CameraInfo CameraInfoOf(const camera::TSonOfLumoCam &cam, int segmentIndex) {
    CameraInfo info = CameraInfoOf(cam);
    const auto &segments = cam.Segments();
    if (segmentIndex >= 0 && segmentIndex < static_cast<int>(segments.size())) {
        const camera::SegmentRecord &s = segments[static_cast<std::size_t>(segmentIndex)];
        // Only a segment that was recorded can mark the save as not triggered. An index outside
        // the list keeps the one-argument result.
        info.notTriggered = s.Recorded != 0 && s.NotTriggered;
    }
    return info;
}

QString InfoLabel(const QString &name) {
    return name.leftJustified(kLabelWidth, u' ') + QStringLiteral(": ");
}

QStringList CameraInfoLines(const CameraInfo &info, int segmentNumber, std::int32_t startFrame,
                            std::int32_t endFrame) {
    QStringList lines{
        InfoLabel("Cam Type") + QStringLiteral("Quen Tarvo"),
        InfoLabel("Cam Colour Model") +
            (info.mono ? QStringLiteral("Monochrome") : QStringLiteral("Color")),
        InfoLabel("Cam Serial No") + info.serial,
        InfoLabel("Cam Model") + info.model,
        InfoLabel("Product ID") + info.productId,
        InfoLabel("Version") + QString::number(info.version),
        InfoLabel("Frame Rate") + QString::number(info.frameRate),
        InfoLabel("Shutter") + QStringLiteral("1/") + QString::number(info.shutter),
    };
    // A caller passing 0 gets no segment line.
    if (segmentNumber != 0)
        lines << InfoLabel("Memory Segment") + QString::number(segmentNumber);
    lines << InfoLabel("Start Frame") + QString::number(startFrame)
          << InfoLabel("End Frame") + QString::number(endFrame);
    if (info.notTriggered)
        lines << InfoLabel("Trigger") + QString::fromLatin1(kNotTriggeredInfo);
    return lines;
}

QStringList SingleSaveInfoLines(const CameraInfo &info, int segmentIndex, std::int32_t first,
                                std::int32_t last, const QString &comment) {
    QStringList lines{QStringLiteral("Quen Tarvo Link"), QString(16, u'*')};
    // The zero-based index becomes the printed number: index 0 prints "Memory Segment" as 1.
    lines << CameraInfoLines(info, segmentIndex + 1, first, last);
    lines << InfoLabel("Comment") + comment;
    return lines;
}

bool WriteInfoTextFile(const QString &path, const QStringList &lines, QString *error) {
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLocal8Bit() + "\r\n";
    if (const int failure = platform::WriteNewFile(path, text)) {
        if (error)
            *error = platform::FileFailureCause(failure);
        return false;
    }
    return true;
}

void WriteInfoTextBesideSave(const QString &path, const QStringList &lines, const QString &saved,
                             QWidget *parent) {
    QString why;
    // A failure is reported in a box but not returned, so the caller's save still counts.
    if (!WriteInfoTextFile(path, lines, &why))
        platform::ShowError(QStringLiteral("%1 was saved, but its information file \"%2\" could "
                                           "not be written: %3.")
                                .arg(saved, QFileInfo(path).fileName(), why),
                            parent);
}

}  // namespace saveout
