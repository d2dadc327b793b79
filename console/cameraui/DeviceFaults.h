// Failures of a camera's board or head as the operator sees them. The first
// failure after the camera last worked shows one message naming the camera
// and its board, and the camera's row says what is wrong; further failures
// of the same loss add no message. A later success of the same kind of
// operation puts "Ready" back, and the head, which may have lost power, gets
// the console's settings again.
#pragma once

#include <QString>

#include "camera/TarvoClass.h"

namespace window {
class MainWindowParts;
}

namespace cameraui {

inline const QString kNoBoardStatus = QStringLiteral("No Board");
inline const QString kNotRespondingStatus = QStringLiteral("Not Responding");

using camera::DeviceOperation;

// The row status of a camera: "Ready" while it works, else its fault.
QString HealthStatus(const camera::TSonOfLumoCam &cam);

// The message for a camera that stopped working.
QString DeviceFaultText(const camera::TSonOfLumoCam &cam);

// Records the outcome of an operation on the camera; returns worked. tell
// false: a new loss shows no message, because the caller names the camera
// itself.
bool NoteDeviceOutcome(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                       DeviceOperation operation, bool worked, bool tell = true);

// Before a camera is shown live or armed: checks that its head answers, and
// sends it the console's settings in full when it answers again after a
// loss (it may have lost power meanwhile; what it holds cannot be read back).
// False when its board is missing or its head does not answer; that is
// recorded, with a message only when it is new and tell is set.
bool CheckHeadBeforeUse(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, bool tell);

// At connect: a camera whose board is not open or whose head never
// answered keeps that as its state (connect has shown its own messages).
void TakeConnectHealth(camera::TSonOfLumoCam &cam);

}  // namespace cameraui
