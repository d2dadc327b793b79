/*
 * Puts a camera's values on the main window's controls and keeps segmentation the same across
 * cameras. ApplySegmentation divides each camera's memory by the registry settings, then rebuilds
 * the segment list from the current camera, or else the last camera handled. SaveSegmentTable
 * writes the connected rows' segment records to Segments.bin in the program directory. The list
 * helpers only select entries that already exist, so an unmatched value leaves the selection where
 * it was.
 */
#include "CameraSettingsView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "ShutterEntries.h"
#include "camera/SegmentFile.h"
#include "camera/Segments.h"
#include "camera/TarvoClass.h"
#include "platform/MessageBox.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace cameraui {

using namespace camera;

namespace {

void selectEntry(QComboBox *combo, const QString &text) {
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

}  // namespace

void ShowRecordTime(window::MainWindowParts &form, const TSonOfLumoCam &cam) {
    form.RecTimeEdit->setText(RecordTimeText(cam.Memory.SegmentLength, cam.FrameRate));
}

void ShowImageSize(window::MainWindowParts &form, const TSonOfLumoCam &cam) {
    form.ImSize->setText(QString::number(cam.ImageWidth) + QStringLiteral(" x ") +
                         QString::number(cam.ImageHeight));
}

void ShowCameraSettings(window::MainWindowParts &form, const TSonOfLumoCam &cam) {
    selectEntry(form.FrameRateCombo, QString::number(cam.FrameRate));
    ShowShutter(form, cam);
}

void ShowShutter(window::MainWindowParts &form, const TSonOfLumoCam &cam) {
    QComboBox *list = form.ShutterCombo;
    const int last = list->count() - 1;
    // The last entry is the custom one. When a standard entry matches, the custom entry gets its
    // plain text back. When none matches and the shutter is positive, the last entry is rewritten
    // with the exposure in whole microseconds and selected. A zero shutter or an empty list leaves
    // the list unchanged.
    const int entry = list->findText(ShutterEntry(cam.Shutter));
    if (entry >= 0) {
        list->setCurrentIndex(entry);
        if (entry != last)
            list->setItemText(last, QString::fromLatin1(kCustomShutterEntry));
    } else if (last >= 0 && cam.Shutter > 0) {
        list->setItemText(last, CustomShutterEntry(TruncatedMicroseconds(cam.Shutter)));
        list->setCurrentIndex(last);
    }
}

void ApplySegmentation(window::MainWindowParts &form) {
    if (state::State().CameraCount == 0)
        return;
    const state::TLumoregistry &reg = state::Lumoreg();
    TSonOfLumoCam *shown = nullptr;
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(window::RowSlot(row));
        if (!cam)
            continue;
        // A non-zero segment count wins, then a custom length in seconds, else the length read as
        // an integer. Text that does not parse counts as 0.
        const QString length = QString::fromStdString(reg.CustomLen).trimmed();
        if (reg.NumSegs != 0)
            cam->SegmentsByCount(reg.NumSegs);
        else if (reg.CustomUnits)
            cam->SegmentsBySeconds(length.toDouble());
        else
            cam->DivideSegments(length.toLongLong());
        shown = cam;
    }
    if (TSonOfLumoCam *current = CameraInSlot(CurrentCamera()))
        shown = current;
    if (!shown)
        return;
    // Entries are numbered from 1, so four segments give 1 to 4. The first entry is selected
    // before its record time is shown.
    form.MemSegCB->clear();
    for (int i = 1; i <= shown->SegmentCount(); ++i)
        form.MemSegCB->addItem(QString::number(i));
    form.MemSegCB->setCurrentIndex(0);
    ShowRecordTime(form, *shown);
}

bool SaveSegmentTable(window::MainWindowParts &form, bool tell) {
    std::vector<CameraSegmentTable> tables;
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(window::RowSlot(row));
        if (cam && cam->Connected)
            tables.push_back({cam->Position, cam->FrameRate, cam->Shutter, cam->Segments()});
    }
    QString why;
    if (camera::SaveSegmentTable(state::State().ProgramDir + QStringLiteral("Segments.bin"), tables,
                                 &why))
        return true;
    if (tell)
        platform::ShowError(why, &form);
    else
        state::LogIfOn(why);
    return false;
}

}  // namespace cameraui
