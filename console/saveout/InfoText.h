// The information text file written beside every saved AVI: what camera
// made the frames, at what rate and shutter, from which memory segment and
// which frames, and the operator's comment.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace camera {
class TSonOfLumoCam;
}

namespace saveout {

// The camera facts the file names.
struct CameraInfo {
    bool mono = false;
    QString serial;
    QString model;
    QString productId;
    std::int32_t version = 0;
    std::int32_t frameRate = 0;
    std::int32_t shutter = 0;
    // The frames are the ring of an arming that was never triggered.
    bool notTriggered = false;
};

CameraInfo CameraInfoOf(const camera::TSonOfLumoCam &cam);
// With what the memory segment (0-based index) holds.
CameraInfo CameraInfoOf(const camera::TSonOfLumoCam &cam, int segmentIndex);

// The "Trigger" line of frames that were not triggered.
inline constexpr const char *kNotTriggeredInfo =
    "not triggered: the frames are counted from 1 in capture order, none is a trigger frame";

// A label: the name padded with blanks to 21 characters, then ": ".
QString InfoLabel(const QString &name);

// The lines about one camera, from "Cam Type" to "End Frame" (and "Trigger"
// after it for frames that were not triggered); with segmentNumber 0 the
// "Memory Segment" line is left out (as a combined save's second camera has
// it).
QStringList CameraInfoLines(const CameraInfo &info, int segmentNumber, std::int32_t startFrame,
                            std::int32_t endFrame);

// The file of a one-camera save: "Quen Tarvo Link", the asterisks, the
// camera's lines for the segment (0-based index) and frames, the comment.
QStringList SingleSaveInfoLines(const CameraInfo &info, int segmentIndex, std::int32_t first,
                                std::int32_t last, const QString &comment);

// Writes the lines, each ended by CR LF. False, with the reason, when the
// file could not be written whole; a part written is removed.
bool WriteInfoTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// Writes the information file of a save that succeeded; when it cannot be
// written, tells the operator that `saved` (e.g. "The video") was saved but
// its information file was not, and why.
void WriteInfoTextBesideSave(const QString &path, const QStringList &lines, const QString &saved,
                             QWidget *parent);

}  // namespace saveout
