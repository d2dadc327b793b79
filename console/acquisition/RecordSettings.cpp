/*
 * Derives the custom trigger offset and reacts to a change of frame rate or shutter. If an unsaved
 * recording would be lost, it asks first. It then applies the rate and shutter to each camera row,
 * keeps the exposure within one frame period, reprograms the timing and recomputes the custom
 * trigger offset. After that it refreshes the picture, record time and size displays and saves the
 * settings. When memory is not kept, it ends with a snap.
 */
#include "RecordSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <cmath>

#include "SnapCommand.h"
#include "camera/Rounding.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraPicture.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/DeviceFaults.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/SelectedSegment.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

// A percent of -1 is first derived from toff and stored back, then kept. With n 1000 and toff 250,
// percent becomes 100 - 25 = 75 and the result is 1000 - 750 = 250. Later, with n 2000, the result
// is 2000 - 1500 = 500, so the offset follows the segment length at the same percentage.
int CustomTriggerFrames(int n, int toff, int &percent) {
    if (n <= 0)
        return toff;  // no segment: nothing to derive from
    if (percent == -1)
        percent = 100 - static_cast<int>(camera::RoundToInt(100.0 * toff / n));
    return n - static_cast<int>(camera::RoundToInt(n * percent / 100.0));
}

void FrameRateComboChange(window::MainWindowParts &form, QObject *sender) {
    platform::BusyCursor busy;
    camera::TSonOfLumoCam *selected = camera::CameraInSlot(camera::CurrentCamera());
    if (!selected)
        return;

    // Protect a recording that was not saved.
    const camera::SegmentRecord *segment = playback::SelectedSegment(form, *selected);
    // Asked only once per recording. Warned is set after a yes; a no puts the combo back on the
    // camera's rate, when that rate is one of its entries.
    if (!form.MemoryKept && !form.Warned && segment && segment->Recorded == 1) {
        if (!platform::Confirm(QString::fromLatin1(kRateChangeQuestion), &form,
                               platform::MessageIcon::Information)) {
            const int i = form.FrameRateCombo->findText(QString::number(selected->FrameRate));
            if (i >= 0)
                form.FrameRateCombo->setCurrentIndex(i);
            return;
        }
        form.Warned = true;
    }

    const int f = form.FrameRateCombo->currentText().toInt();
    QComboBox *shutters = form.ShutterCombo;
    const int last = shutters->count() - 1;
    int s;
    if (shutters->currentText().contains(QStringLiteral("Cust"))) {
        // The custom entry keeps the camera's shutter and shows it in microseconds: 1000000 / 4000
        // gives "Custom 250us".
        s = selected->Shutter;
        if (s > 0)
            shutters->setItemText(last, QStringLiteral("Custom %1us").arg(1000000 / s));
        shutters->setCurrentIndex(last);
    } else {
        // mid(2) drops "1/", so "1/500" gives 500.
        s = shutters->currentText().mid(2).toInt();
        if (last >= 0)
            shutters->setItemText(last, QStringLiteral("Custom"));
    }

    state::TLumoregistry &reg = state::Lumoreg();
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        camera::TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected)
            return;
        window::SetRowStatus(row, QStringLiteral("BUSY"));
        cam->FrameRate = f;
        // A shutter of 1/500 at 1000 frames per second is longer than a frame, so it becomes
        // 1/1000. Since s itself changes, later cameras get the same value.
        if (s < f) {
            // The exposure never exceeds one frame period.
            const int entry = shutters->findText(QStringLiteral("1/") + QString::number(f));
            if (entry >= 0)
                shutters->setCurrentIndex(entry);
            s = f;
        }
        cam->Shutter = s;
        // The maximum window is applied only when the frame-rate combo itself sent the change.
        if (sender == form.FrameRateCombo)
            cam->ApplyMaxWindow();
        cameraui::NoteDeviceOutcome(form, *cam, camera::DeviceOperation::Control,
                                    cam->ProgramTiming() == 0);
        // TOFF is recomputed from this camera's segment length at the stored custom percent.
        reg.TOFF = CustomTriggerFrames(cam->SegmentLength(), reg.TOFF, state::CustomTriggerPercent);
        form.Image1->setPicture(cam->BitmapCopy());
        cameraui::ShowRecordTime(form, *cam);
        platform::Pause(500);
        // Queued events run before the image size and presets are shown.
        platform::ProcessEvents();
        cameraui::ShowImageSize(form, *cam);
        form.preCB->clear();
        form.preCB->addItems(cam->PresetSizes());
        if (!form.MemoryKept)
            cameraui::ApplySegmentation(form);
        state::WriteSettings();
        window::SetRowStatus(row, cameraui::HealthStatus(*cam));
    }
    if (!form.MemoryKept)
        SnapButClick(form);
}

}  // namespace acquisition
