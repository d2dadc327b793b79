// The question asked before a change of the record settings overwrites a
// recording that was neither downloaded nor saved, and what such a change
// leaves of the recordings in a camera's memory.
#pragma once

#include <QString>
#include <QStringList>

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace acquisition {

// The changes the question guards, each with its own text. A snap is no
// setting, but it too overwrites the segment's first buffer.
enum class GuardedChange { FrameRate, AreaOfInterest, Gain, Gamma, Snap };

QString UnsavedRecordingQuestion(GuardedChange change);

// Asks (Yes/No, information icon) when the camera's selected memory segment
// holds a recording not yet saved and the question was not answered Yes since
// the last recording; Yes is remembered in the window's Warned. False when
// the operator declines. Frame-rate, gain and gamma changes do not ask once
// the cameras were connected with their recorded memory kept.
bool MayOverwriteRecording(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                           GuardedChange change);

// A snap into the buffer is about to overwrite what the segment holding it
// recorded. True when it may: the segment holds no recording, or a saved one,
// or the operator agreed to lose the unsaved one (Warned); the segment then
// no longer counts as recorded. False keeps an unsaved recording the
// operator was not asked about.
bool ReleaseRecordingAt(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, int buffer);

// The memory segments of the listed cameras holding a recording neither
// downloaded nor saved, each as "<row name> segment <n>", in list order.
QStringList UnsavedRecordings(window::MainWindowParts &form);

// The question before closing the program with such recordings.
QString CloseWithUnsavedRecordingsQuestion(const QStringList &segments);

// Asks it (Yes/No, warning icon) when there are such recordings; true when
// the program may close.
bool MayCloseWithUnsavedRecordings(window::MainWindowParts &form);

// Frames captured at another image size are gone from the grabber memory: a
// window change that altered the size leaves no segment claiming them.
void ForgetRecordingsIfResized(camera::TSonOfLumoCam &cam, int oldWidth, int oldHeight);

}  // namespace acquisition
