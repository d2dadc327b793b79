// The settings scripts change, and the memory segments they list. Each
// change goes through the control the operator uses (a list's entry, the
// Memory Segmentation dialog's Set, the trigger position list and its custom
// dialog, the tools' calibration and grid centre, the image trigger dialog's
// OK), so the window runs the same handlers and shows the result.
#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "RemoteReply.h"
#include "RemoteRequest.h"

namespace window {
class MainWindowParts;
}
namespace acquisition {
class ImageTriggerController;
}

namespace remote {

// What a command came to: the reply's fields, or why it did not do what
// was asked (a box refusing the request is added to it by the caller).
struct CommandOutcome {
    QJsonObject result;
    QString failure;
};

// Fills in a dialog a request opens with the request's values and gives the
// dialog's result; none for a dialog it does not fill.
using DialogFiller = std::function<std::optional<int>(QDialog &)>;

// {"mode": ...} of the window now.
QJsonObject ModeResult(const window::MainWindowParts &form);

// set framerate|shutter|segment N: the entry of its list, chosen as the
// operator chooses it.
CommandOutcome SetListEntry(window::MainWindowParts &form, const Request &request);

// set segments N: the Memory Segmentation dialog's count and its "Set",
// asked first (as the Default Settings dialog asks) while the segments hold
// recordings.
CommandOutcome SetSegmentCount(window::MainWindowParts &form, int count);

// set trigger: the trigger position list; for "custom" fill is set while
// the list's handler runs, to fill in the custom trigger dialog with the
// frames after the trigger.
CommandOutcome SetTriggerPosition(window::MainWindowParts &form, const TriggerArguments &t,
                                  DialogFiller &fill);

// set calibration / set origin: the tools' calibration as the calibration
// dialog's OK sets it, the grid centre as the grid-centre tool sets it.
CommandOutcome SetCalibration(window::MainWindowParts &form, const CalibrationArguments &given);
CommandOutcome SetOrigin(window::MainWindowParts &form, std::int32_t x, std::int32_t y);

// set image-trigger: the "Image Trigger..." dialog's settings, changed where
// the request gives them, through the controller the dialog's OK uses.
CommandOutcome SetImageTrigger(window::MainWindowParts &form,
                               acquisition::ImageTriggerController &imageTrigger,
                               const ImageTriggerArguments &given);

// segments --camera P: every memory segment of the camera with its state
// ("empty", "recorded", "not triggered"), frames, frame rate and whether it
// is saved; an error object when no camera is connected there.
QJsonObject SegmentsReply(const window::MainWindowParts &form, int position);

}  // namespace remote
