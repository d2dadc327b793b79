/*
 * Keeps each camera's Health and HealthCause in step with the outcomes of board and head
 * operations, and shows them in the camera's row of the input grid. NoteDeviceOutcome takes every
 * outcome. A failure records a state only when the loss is new or the board is gone, and it shows
 * a message only for a new loss. Recovery goes through programAgain, which resends the settings
 * before markWorking puts the row back. TakeConnectHealth sets the first state at connect and
 * touches no rows.
 */
#include "DeviceFaults.h"

#include "platform/MessageBox.h"
#include "state/DebugLog.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace cameraui {

using camera::DeviceState;

namespace {

QString cameraName(const camera::TSonOfLumoCam &cam) {
    // A camera without a name is named by its position, so Position 3 with an empty name gives
    // "3".
    return cam.CameraName.isEmpty() ? QStringLiteral("%1").arg(cam.Position) : cam.CameraName;
}

// The camera works again; its row loses the fault it showed.
void markWorking(window::MainWindowParts &form, camera::TSonOfLumoCam &cam) {
    cam.Health = DeviceState::Working;
    // Only a row that shows the not-responding text is changed; a row that shows anything else
    // keeps its text.
    QTreeWidgetItem *row = window::CameraRowAt(form.InputGrid, cam.Position);
    if (row && window::RowStatus(row) == kNotRespondingStatus)
        window::SetRowStatus(row, HealthStatus(cam));
}

// A head that answers again gets the console's settings in full; only then
// does its row say it works. False when they could not be sent.
bool programAgain(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, bool tell) {
    state::LogIfOn(
        QStringLiteral("Cam%1 answers again after a loss; settings sent again").arg(cam.Position));
    // A failed send counts as a failed Control operation, so the camera stays out of Working and
    // its row keeps the fault.
    if (!cam.SendSettings())
        return NoteDeviceOutcome(form, cam, DeviceOperation::Control, false, tell);
    markWorking(form, cam);
    return true;
}

}  // namespace

QString HealthStatus(const camera::TSonOfLumoCam &cam) {
    switch (cam.Health) {
        case DeviceState::NoBoard:
            return kNoBoardStatus;
        case DeviceState::NotResponding:
            return kNotRespondingStatus;
        case DeviceState::Working:
            break;
    }
    return QStringLiteral("Ready");
}

QString DeviceFaultText(const camera::TSonOfLumoCam &cam) {
    if (cam.Health == DeviceState::NoBoard)
        return QStringLiteral(
                   "Camera %1: its frame grabber board %2 cannot be found. Please "
                   "check board installation and device drivers.")
            .arg(cameraName(cam))
            .arg(cam.Position);
    return QStringLiteral(
               "Camera %1 on board %2 is not responding. Please check cables and "
               "power connections.")
        .arg(cameraName(cam))
        .arg(cam.Position);
}

bool NoteDeviceOutcome(window::MainWindowParts &form, camera::TSonOfLumoCam &cam,
                       DeviceOperation operation, bool worked, bool tell) {
    if (worked) {
        // Only a success of the same operation kind that caused the loss counts as recovery. The
        // result of resending the settings is not passed on; this call still returns true.
        if (cam.Health == DeviceState::NotResponding && cam.HealthCause == operation)
            programAgain(form, cam, tell);
        return true;
    }
    QTreeWidgetItem *row = window::CameraRowAt(form.InputGrid, cam.Position);
    // A missing board outranks a silent head. Example: a Working camera whose Control call fails
    // with its board present becomes NotResponding with cause Control and shows one message. A
    // second failure changes neither the state nor the cause and shows nothing.
    const DeviceState now = cam.BoardPresent() ? DeviceState::NotResponding : DeviceState::NoBoard;
    const bool newLoss = cam.Health == DeviceState::Working;
    // A NoBoard finding always overwrites the state, so a not-responding camera whose board then
    // disappears shows "No Board".
    if (newLoss || now == DeviceState::NoBoard) {
        cam.Health = now;
        cam.HealthCause = operation;
    }
    if (row)
        window::SetRowStatus(row, HealthStatus(cam));
    if (newLoss && tell)
        platform::ShowError(DeviceFaultText(cam), &form);
    return false;
}

bool CheckHeadBeforeUse(window::MainWindowParts &form, camera::TSonOfLumoCam &cam, bool tell) {
    if (!cam.BoardPresent())
        return NoteDeviceOutcome(form, cam, DeviceOperation::Control, false, tell);
    if (!cam.HeadAnswers())
        return NoteDeviceOutcome(form, cam, DeviceOperation::Control, false, tell);
    // Whatever the loss was, a head that answers again may have lost power:
    // it gets the settings in full.
    if (cam.Health != DeviceState::Working)
        return programAgain(form, cam, tell);
    return true;
}

void TakeConnectHealth(camera::TSonOfLumoCam &cam) {
    if (!cam.BoardPresent()) {
        cam.Health = DeviceState::NoBoard;
    } else if (!cam.InfoRead) {
        cam.Health = DeviceState::NotResponding;
        cam.HealthCause = DeviceOperation::Control;
    } else {
        cam.Health = DeviceState::Working;
    }
}

}  // namespace cameraui
