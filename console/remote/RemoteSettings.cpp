/*
 * Carries out the "set" requests and the segments listing by driving the window's own controls.
 * Each setter first checks what the operator would be refused, then sets the list entry or dialog
 * and fires its handler. It then reads the camera, registry or form back to confirm that the
 * change took hold. A failure is a CommandOutcome with an empty result and a failure text. A
 * success is built on ModeResult, so the reply also carries the window's mode after the change.
 * SetTriggerPosition's fill is set only while the trigger list's handler runs, so the custom
 * dialog that handler opens is filled and accepted without the operator.
 */
#include "RemoteSettings.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "acquisition/ArmArithmetic.h"
#include "acquisition/CustomTrig.h"
#include "acquisition/ImageTriggerController.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/MemSeg.h"
#include "platform/MessageBox.h"
#include "prefs/PrefsController.h"
#include "saveout/RecordedSegment.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "tools/Calibration.h"
#include "tools/ToolEntryPoints.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace remote {

using window::CaptureModes;

// The mode word comes from the integer value of CaptureMode. Every successful reply below starts
// from this object.
QJsonObject ModeResult(const window::MainWindowParts &form) {
    QJsonObject o;
    o.insert(QStringLiteral("mode"), ModeWord(static_cast<int>(form.CaptureMode)));
    return o;
}

// One setter serves three lists: the setting picks the combo box, its name in messages and the
// entry text to look for. For example, shutter 500 looks for "1/500" and frame rate 1000 looks for
// "1000".
CommandOutcome SetListEntry(window::MainWindowParts &form, const Request &q) {
    QComboBox *list = q.setting == Setting::FrameRate ? form.FrameRateCombo
                      : q.setting == Setting::Shutter ? form.ShutterCombo
                                                      : form.MemSegCB;
    const QString what = q.setting == Setting::FrameRate ? QStringLiteral("frame rate")
                         : q.setting == Setting::Shutter ? QStringLiteral("shutter")
                                                         : QStringLiteral("memory segment");
    const QString entry = q.setting == Setting::Shutter ? QStringLiteral("1/%1").arg(q.number)
                                                        : QString::number(q.number);
    // Segment entries are matched by position, not by text: segment 3 is index 2. A number beyond
    // the count gives -1, and 0 or a negative number also lands below zero, so all of these are
    // refused below.
    const int index = q.setting == Setting::Segment
                          ? (q.number <= list->count() ? q.number - 1 : -1)
                          : list->findText(entry);
    // The error lists what the list does offer, so the client can pick again. Segments are shown
    // as numbers from 1, other lists as their entries' text. Shutter entries not starting with
    // "1/" are dropped, and an empty list reads "empty".
    if (index < 0) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << (q.setting == Setting::Segment ? QString::number(i + 1) : list->itemText(i));
        if (q.setting == Setting::Shutter)
            entries.removeIf([](const QString &e) { return !e.startsWith(QStringLiteral("1/")); });
        return {{},
                QStringLiteral("the %1 %2 is not in its list (%3)")
                    .arg(what, entry,
                         entries.isEmpty() ? QStringLiteral("empty") : entries.join(u' '))};
    }
    // The lookup comes before this check, so a value that is not in the list is reported with its
    // choices even while the list is locked.
    if (!list->isEnabled())
        return {{}, QStringLiteral("the %1 cannot be changed now").arg(what)};
    // The operator's choice of the entry: the list runs its handlers.
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for the user's choice. Emitting
    // it here is what runs the handlers tied to the operator's pick.
    emit list->activated(index);

    // The camera is read after the handlers ran, so a change counts only when the camera reports
    // the asked value.
    const camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    QJsonObject o = ModeResult(form);
    switch (q.setting) {
        case Setting::FrameRate:
            if (!cam || cam->FrameRate != q.number)
                return {{}, QStringLiteral("the frame rate was not changed to %1").arg(q.number)};
            // The frame-rate reply also gives the shutter, because the exposure is bounded by the
            // frame period (see the shutter message below).
            o.insert(QStringLiteral("frame_rate"), cam->FrameRate);
            o.insert(QStringLiteral("shutter"), cam->Shutter);
            break;
        case Setting::Shutter:
            // Asking for a shutter longer than the frame period leaves the camera at another
            // value. For example, 1/100 at 1000 frames per second, whose period is 1/1000, fails
            // this way, and the message names the shutter in effect. With no camera, both numbers
            // read 0.
            if (!cam || cam->Shutter != q.number)
                return {{},
                        QStringLiteral("the shutter is 1/%1, not 1/%2: the exposure never "
                                       "exceeds one frame period at %3 frames per second")
                            .arg(cam ? cam->Shutter : 0)
                            .arg(q.number)
                            .arg(cam ? cam->FrameRate : 0)};
            o.insert(QStringLiteral("shutter"), cam->Shutter);
            break;
        case Setting::Segment:
            // The segment is confirmed by the list's own index, not by any camera value.
            if (form.MemSegCB->currentIndex() != index)
                return {{}, QStringLiteral("memory segment %1 was not chosen").arg(q.number)};
            o.insert(QStringLiteral("segment"), q.number);
            break;
        default:
            break;
    }
    return {o, {}};
}

// The Memory Segmentation dialog's "Set" with the count chosen, asked first
// as the Default Settings dialog asks when the segments hold recordings.
CommandOutcome SetSegmentCount(window::MainWindowParts &form, int count) {
    // The checks run in order: a listed camera, then the cameras idle, then the camera in slot 0
    // (position 1) connected, as the dialog requires.
    if (window::CameraRows(form.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    if (form.CaptureMode != CaptureModes::Idle)
        return {{},
                QStringLiteral("the memory segments are set with the cameras stopped; send stop "
                               "first")};
    const camera::TSonOfLumoCam *first = camera::CameraInSlot(0);
    const bool positionOne = first && first->Connected;
    if (!positionOne)
        return {{},
                QStringLiteral("the memory segmentation is set only while the camera in position "
                               "1 is connected, as in the Memory Segmentation dialog")};
    // Only listed cameras that are connected are looked at. A recording in any segment of any of
    // them makes the question asked first.
    bool holdsRecordings = false;
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (cam && cam->Connected)
            holdsRecordings = holdsRecordings || saveout::AnySegmentHoldsRecording(*cam);
    }
    // When the question is declined, the result and the failure are both empty.
    if (holdsRecordings && !platform::Confirm(prefs::SegmentationQuestion(), &form))
        return {{}, {}};  // the question's refusal is the reply
    // The dialog is built but never shown. Its apply callback runs ApplySegmentation on the form,
    // and SetBtnClick does what its Set button does. The count reaches the dialog as a list entry
    // through EntryForSegments.
    cameraui::TMemSeg dialog(
        camera::CameraInSlot(camera::CurrentCamera()), state::State().CameraCount > 0, positionOne,
        [&form] { cameraui::ApplySegmentation(form); }, &form);
    dialog.SetMemSegCB->setCurrentIndex(cameraui::EntryForSegments(count));
    dialog.SetBtnClick();
    const camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    // The current camera must report the asked count afterwards. For example, asking 8 when the
    // memory ends with 4 fails as "holds 4 segments, not 8".
    if (!cam || cam->SegmentCount() != count)
        return {{},
                QStringLiteral("the memory holds %1 segments, not %2")
                    .arg(cam ? cam->SegmentCount() : 0)
                    .arg(count)};
    QJsonObject o = ModeResult(form);
    o.insert(QStringLiteral("segments"), cam->SegmentCount());
    o.insert(QStringLiteral("segment_frames"), cam->SegmentLength());
    o.insert(QStringLiteral("record_time"), form.RecTimeEdit->text());
    // The selected segment is given from 1, as the segment requests number it.
    o.insert(QStringLiteral("segment"), form.MemSegCB->currentIndex() + 1);
    return {o, {}};
}

// The trigger position list; "custom" fills in its dialog with the frames
// after the trigger, as the dialog's OK stores them.
CommandOutcome SetTriggerPosition(window::MainWindowParts &form, const TriggerArguments &t,
                                  DialogFiller &fill) {
    if (window::CameraRows(form.InputGrid).empty())
        return {{}, QStringLiteral("no camera is listed; connect first")};
    // Only arming blocks this change; unlike the segment count, the cameras need not be idle.
    if (form.CaptureMode == CaptureModes::Arm)
        return {{},
                QStringLiteral("the trigger position is taken when the cameras arm; send stop, "
                               "set it, then arm again")};
    if (!form.TRiggerCombo->isEnabled())
        return {{}, QStringLiteral("the trigger position cannot be changed now")};
    const camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    if (!cam || !cam->Connected)
        return {{}, QStringLiteral("no connected camera is selected")};
    // A custom trigger keeps at most n - 1 frames after the trigger frame, which itself takes one.
    // For a 1000-frame segment, --after 999 passes and 1000 is refused. A missing --after counts
    // as 0.
    const int n = cam->SegmentLength();
    // The list index is the enum's value, so TriggerPosition's order must follow the list's
    // entries.
    const int index = static_cast<int>(t.position);
    if (t.position == TriggerPosition::Custom) {
        const std::int32_t after = t.after.value_or(0);
        if (after > n - 1)
            return {{},
                    QStringLiteral("--after %1 is more than a segment of %2 frames holds after "
                                   "its trigger frame (at most %3)")
                        .arg(after)
                        .arg(n)
                        .arg(n - 1)};
        // Only a TCustomTrig dialog is filled, and it is reported as accepted, as its OK would be.
        // Any other dialog gets nullopt and is left to open normally.
        fill = [after](QDialog &d) -> std::optional<int> {
            auto *dialog = qobject_cast<acquisition::TCustomTrig *>(&d);
            if (!dialog)
                return std::nullopt;
            dialog->ChooseAfterFrames(after);
            return QDialog::Accepted;
        };
    }
    // fill must be set before activated is emitted, because the handler opens the custom dialog.
    // It is cleared right after, so a later dialog is not filled by this request.
    form.TRiggerCombo->setCurrentIndex(index);
    emit form.TRiggerCombo->activated(index);
    fill = nullptr;
    const state::TLumoregistry &reg = state::Lumoreg();
    // The change is confirmed by the list's index and, for custom, by the registry's TOFF.
    if (form.TRiggerCombo->currentIndex() != index ||
        (t.position == TriggerPosition::Custom && reg.TOFF != t.after.value_or(-1)))
        return {{},
                QStringLiteral("the trigger position was not changed to %1")
                    .arg(TriggerPositionWord(t.position))};
    QJsonObject o = ModeResult(form);
    o.insert(QStringLiteral("trigger"), TriggerPositionWord(t.position));
    // frames_after is worked out by PostTriggerCount from the position, the segment length and
    // TOFF, so it is reported for every position, not only custom.
    o.insert(QStringLiteral("frames_after"), acquisition::PostTriggerCount(index, n, reg.TOFF));
    o.insert(QStringLiteral("segment_frames"), n);
    return {o, {}};
}

CommandOutcome SetCalibration(window::MainWindowParts &form, const CalibrationArguments &given) {
    const QStringList units = tools::CalibrationUnits();
    // The unit is matched without regard to case, but the spelling the calibration offers is the
    // one stored.
    const auto unit = std::find_if(units.begin(), units.end(), [&](const QString &u) {
        return u.compare(given.unit, Qt::CaseInsensitive) == 0;
    });
    if (unit == units.end())
        return {{},
                QStringLiteral("--unit must be one the calibration offers (%1), not \"%2\"")
                    .arg(units.join(QStringLiteral(", ")), given.unit)};
    // The scale is narrowed to float before the check. A double too large for float becomes
    // infinite and is refused. NaN fails !(scale > 0), and so do zero and negatives.
    const auto scale = static_cast<float>(given.scale);
    if (!std::isfinite(scale) || !(scale > 0))
        return {{}, QStringLiteral("--scale %1 is no usable scale").arg(given.scale)};
    if (!tools::TakeCalibration(form, scale, *unit))
        return {{}, QStringLiteral("this window has no measuring tools")};
    QJsonObject calibration;
    // The reply reads back the form's factor, unit and calibration label, not the request's
    // values.
    calibration.insert(QStringLiteral("scale"), form.DistanceFactor);
    calibration.insert(QStringLiteral("unit"), form.DistanceUnit);
    calibration.insert(QStringLiteral("text"), form.CalStatic->text());
    QJsonObject o = ModeResult(form);
    o.insert(QStringLiteral("calibration"), calibration);
    return {o, {}};
}

CommandOutcome SetOrigin(window::MainWindowParts &form, std::int32_t x, std::int32_t y) {
    const camera::TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    // The grid's current item must be a camera row, and the selected camera must be connected.
    if (!window::IsCameraRow(form.InputGrid->currentItem()) || !cam || !cam->Connected)
        return {{}, QStringLiteral("Selected camera is not connected.")};
    // Only the upper bounds are checked here. In a 1280 x 1024 picture, x 1279 is the last column,
    // and 1280 is refused.
    if (x >= cam->ImageWidth || y >= cam->ImageHeight)
        return {{},
                QStringLiteral("the origin %1, %2 lies outside the picture of %3 x %4 pixels")
                    .arg(x)
                    .arg(y)
                    .arg(cam->ImageWidth)
                    .arg(cam->ImageHeight)};
    if (!tools::SetGridCentre(form, QPoint(x, y)))
        return {{}, QStringLiteral("this window has no measuring tools")};
    // The centre is read back from the tools for the reply.
    const QPoint centre = tools::GridCentre(form);
    QJsonObject o = ModeResult(form);
    o.insert(QStringLiteral("origin"), QJsonArray{centre.x(), centre.y()});
    return {o, {}};
}

// The settings of the "Image Trigger..." dialog, changed where the request
// gives them, through the controller the dialog's OK uses.
CommandOutcome SetImageTrigger(window::MainWindowParts &form,
                               acquisition::ImageTriggerController &imageTrigger,
                               const ImageTriggerArguments &given) {
    // The request starts from the current settings, so fields it omits keep their values. On/off
    // is always taken from the request. The region comes as left, top, right, bottom.
    acquisition::ImageTriggerSettings s = imageTrigger.Current();
    s.On = given.on;
    if (given.region) {
        s.Left = (*given.region)[0];
        s.Top = (*given.region)[1];
        s.Right = (*given.region)[2];
        s.Bottom = (*given.region)[3];
    }
    s.Level = given.level.value_or(s.Level);
    s.Area = given.area.value_or(s.Area);
    // Apply's error text becomes the failure as it stands. On success the settings are read again,
    // so the reply shows what the controller kept.
    if (const std::optional<QString> error = imageTrigger.Apply(s))
        return {{}, *error};
    const acquisition::ImageTriggerSettings now = imageTrigger.Current();
    QJsonObject trigger;
    trigger.insert(QStringLiteral("on"), now.On);
    trigger.insert(QStringLiteral("region"), QJsonArray{now.Left, now.Top, now.Right, now.Bottom});
    trigger.insert(QStringLiteral("level"), now.Level);
    trigger.insert(QStringLiteral("area"), now.Area);
    QJsonObject o = ModeResult(form);
    o.insert(QStringLiteral("image_trigger"), trigger);
    return {o, {}};
}

QJsonObject SegmentsReply(const window::MainWindowParts &form, int position) {
    // Positions count from 1, and slot = position - 1. A camera is looked up only when the grid
    // has a row at that position.
    const camera::TSonOfLumoCam *cam = window::CameraRowAt(form.InputGrid, position)
                                           ? camera::CameraInSlot(position - 1)
                                           : nullptr;
    if (!cam || !cam->Connected)
        return ErrorObject(QStringLiteral("no camera is connected in position %1").arg(position));
    QJsonObject o;
    o.insert(QStringLiteral("camera"), position);
    o.insert(QStringLiteral("frame_rate"), cam->FrameRate);
    o.insert(QStringLiteral("segment_frames"), cam->SegmentLength());
    o.insert(QStringLiteral("selected"), form.MemSegCB->currentIndex() + 1);
    QJsonArray list;
    const std::vector<camera::SegmentRecord> &records = cam->Memory.Segments;
    // At most SegmentCount records are listed, even when the Segments vector holds more; a shorter
    // vector lists fewer.
    for (std::size_t i = 0; i < records.size() && i < std::size_t(cam->SegmentCount()); ++i) {
        const camera::SegmentRecord &seg = records[i];
        // A Recorded value of 0 means empty, and 2 means saved. The frames and frame rate are null
        // for an empty segment. The buffer numbers are always given.
        const bool held = seg.Recorded != 0;
        QJsonObject s;
        s.insert(QStringLiteral("segment"), static_cast<int>(i) + 1);
        s.insert(QStringLiteral("state"), !held              ? QStringLiteral("empty")
                                          : seg.NotTriggered ? QStringLiteral("not triggered")
                                                             : QStringLiteral("recorded"));
        s.insert(QStringLiteral("first_frame"), ValueOrNull(held, seg.FirstFrame));
        s.insert(QStringLiteral("last_frame"), ValueOrNull(held, seg.LastFrame));
        s.insert(QStringLiteral("frame_rate"), ValueOrNull(held, cam->FrameRate));
        s.insert(QStringLiteral("saved"), seg.Recorded == 2);
        s.insert(QStringLiteral("first_buffer"), seg.FirstBuffer);
        s.insert(QStringLiteral("last_buffer"), seg.LastBuffer);
        list.append(s);
    }
    o.insert(QStringLiteral("segments"), list);
    return o;
}

}  // namespace remote
