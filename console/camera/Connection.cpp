/*
 * Connects the listed cameras in three passes over the camera rows, each pass picking rows by the
 * status text the pass before left. Offline rows get a new camera object and "Connecting...".
 * Those rows are then initialised to Ready and Connected. Connected cameras are finished last:
 * either by a snap or shown segment, or, when recovering, by taking back the segment table from
 * Segments.bin. List order ties cameras to that table, both when saving and when recovering. The
 * helpers keep the window's lists, menu check marks and figures in step with a camera's values.
 */
#include "Connection.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include "InfoMemory.h"
#include "SegmentFile.h"
#include "TarvoClass.h"
#include "acquisition/SnapCommand.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/ZoomFit.h"
#include "shell/CameraList.h"
#include "shell/DebugLog.h"
#include "shell/Globals.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

namespace camera {

namespace {

// The identity read from the information memory. A head whose memory could
// not be read keeps the newer timing scheme of a new object and shows no
// made-up identity.
void takeIdentity(TSonOfLumoCam &cam, const QString &rowColour) {
    // Without the information memory, the model reads Unknown, the colour comes from the list row,
    // and NewTimingScheme stays as the object had it.
    if (!cam.InfoRead) {
        cam.ModelText = QStringLiteral("Unknown");
        cam.SerialText.clear();
        cam.ColourText = rowColour;
        cam.BuildDate = QDate();
        return;
    }
    // Text fields 1, 0 and 2 of the information memory give serial, model and colour.
    cam.SerialText = InfoText(cam.InfoBytes, 1);
    cam.ModelText = InfoText(cam.InfoBytes, 0);
    cam.ColourText = InfoText(cam.InfoBytes, 2);
    const auto date = InfoDate(cam.InfoBytes);
    cam.BuildDate = date.value_or(QDate());
    // A missing or unreadable date keeps the newer scheme; a read date decides it.
    cam.NewTimingScheme = date ? UsesNewTimingScheme(*date) : true;
}

void selectEntry(QComboBox *combo, const QString &text) {
    // Text not in the list leaves the current entry selected.
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

// Step 3 of the connect sequence for one row whose object was just created.
void initialiseCamera(shell::TMasterForm &form, QTreeWidgetItem *row, TSonOfLumoCam &cam,
                      bool keepMemory) {
    const shell::TLumoregistry &reg = shell::Lumoreg();
    // Recovering stays set until finishCamera, or the failed-recovery path in ConnectCameras,
    // clears it.
    if (keepMemory)
        cam.Recovering = true;
    cam.DebugMemo = form.DebugMemo;
    cam.CutResMode = reg.CR;

    // One retry follows a serial reconfiguration, with short pauses and event processing around
    // it. A second failure is only reported: the model is still decided and defaults are loaded.
    if (!cam.ReadInfoMemory()) {
        platform::Pause(10);
        platform::ProcessEvents();
        cam.ConfigureSerial();
        platform::Pause(10);
        platform::ProcessEvents();
        if (!cam.ReadInfoMemory())
            platform::ShowError(QStringLiteral("Still cant read the info"), &form);
    }
    cam.DecideModel();

    cam.SetModelDefaults();
    cam.LoadDefaults();

    ShowCameraSettings(form, cam);
    // Both gamma lists and the gamma check mark go to entry 1 while the camera's Gamma is set to
    // 1.4. Gain starts at entry 0 in the list, the menu and the camera.
    form.PreGammaCombo->setCurrentIndex(1);
    form.PostGammaCombo->setCurrentIndex(1);
    cam.Gamma = 1.4;
    form.GainCombo->setCurrentIndex(0);
    cam.GainIndex = 0;
    form.TRiggerCombo->setCurrentIndex(reg.TMode);

    // Mono is 0 only when the row's colour column reads exactly "Color".
    cam.Mono = row->text(shell::ColorColumn) == QStringLiteral("Color") ? 0 : 1;
    form.WBCombo->setCurrentIndex(cam.WhiteBalance);
    CheckWhiteBalanceItem(form, cam.WhiteBalance);
    CheckGammaItem(form, 1);
    CheckGainItem(form, 0);
    form.PostRecWB->setCurrentIndex(form.WBCombo->currentIndex());

    cam.CutRes = 0;
    shell::LogIfOn(QStringLiteral("Setting Cam1 Timers"));
    cam.ApplyMaxWindow();
    cam.ProgramTiming();
    cam.WriteAllDacs();
    shell::LogIfOn(QStringLiteral("Setting Cam1 MAXAOI"));
    shell::SetRowStatus(row, QStringLiteral("Initialising..."));
    platform::ProcessEvents();

    cam.SetGain(0);
    form.Image1->setPicture(cam.BitmapCopy());
    shell::LogIfOn(QStringLiteral("Camera 1 Connected"));
    shell::SetRowStatus(row, QStringLiteral("Ready"));

    // The zoom fits ImageWidth into the viewport's width.
    cam.Zoom = playback::FitZoom(form.Image1->viewport()->width(), cam.ImageWidth);
    form.Image1->setZoom(cam.Zoom);
    cam.SetMasterSlave(row->text(shell::SetupColumn) == QStringLiteral("Slave"));
    cam.LoadDefaults();
    cam.LowLight = false;
    cam.ApplyBalance();
    ShowRecordTime(form, cam);
    ShowImageSize(form, cam);
    form.preCB->clear();
    form.preCB->addItems(cam.PresetSizes());
    // Connected is set last; the finishing pass and recoverSegments pass over cameras without it.
    cam.Connected = true;
}

// Step 5.1: the recovering connection takes the stored segments back.
bool recoverSegments(shell::TMasterForm &form) {
    std::vector<CameraSegmentTable> tables;
    std::vector<TSonOfLumoCam *> cams;
    for (QTreeWidgetItem *row : shell::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(shell::RowSlot(row));
        if (!cam || !cam->Connected)
            continue;
        cams.push_back(cam);
        // Tables and cams grow together in list order, so after loading, table i belongs to camera
        // i.
        tables.push_back({cam->Position, cam->FrameRate, cam->Shutter, cam->Segments()});
    }
    QString why;
    // A failed load shows the reason and leaves every camera's values as they were.
    if (!LoadSegmentTable(shell::State().ProgramDir + QStringLiteral("Segments.bin"), tables,
                          &why)) {
        platform::ShowError(why, &form);
        return false;
    }
    for (size_t i = 0; i < cams.size(); ++i) {
        // The stored frame rate and shutter are those the recordings were made
        // with; the stored position replaces the camera's.
        cams[i]->Position = tables[i].Position;
        cams[i]->FrameRate = tables[i].FrameRate;
        cams[i]->Shutter = tables[i].Shutter;
        cams[i]->Segments() = tables[i].Segments;
    }
    return true;
}

void finishCamera(shell::TMasterForm &form, QTreeWidgetItem *row, TSonOfLumoCam &cam,
                  bool keepMemory) {
    const shell::TLumoregistry &reg = shell::Lumoreg();
    if (keepMemory) {
        // MemoryKept stops later frame-rate, gain and gamma changes from asking about unsaved
        // recordings.
        form.MemoryKept = true;
        ShowCameraSettings(form, cam);
        cam.SetWindow(reg.Left, reg.Top, reg.Right, reg.Bottom);
        // Every segment is marked as an unsaved recording, so each one counts in the question
        // asked at closing.
        for (SegmentRecord &s : cam.Segments())
            s.Recorded = 1;
        cam.LowLight = false;
        cam.ApplyBalance();
        cam.CurrentFrame = cam.StartFrame;
        cam.Recovering = false;
    } else {
        // A camera connected earlier may hold a recording: never snap over it.
        acquisition::ShowSegmentOrSnap(form, cam);
    }
    form.Image1->setPicture(cam.BitmapCopy());
    // The identity is taken after the finishing work, in the recovered and the fresh case alike.
    takeIdentity(cam, row->text(shell::ColorColumn));
}

}  // namespace

void CheckWhiteBalanceItem(shell::TMasterForm &form, int whiteBalance) {
    // Entries 0..3 check the item at that menu position; "User Defined" (4)
    // checks none.
    for (int i = 0; i < 4; ++i)
        form.WBItems[i]->setChecked(i == whiteBalance);
}

void CheckGammaItem(shell::TMasterForm &form, int gammaIndex) {
    // Gamma and gain menus have four items each; an index outside 0..3 clears every mark.
    for (int i = 0; i < 4; ++i)
        form.GammaItems[i]->setChecked(i == gammaIndex);
}

void CheckGainItem(shell::TMasterForm &form, int gainIndex) {
    for (int i = 0; i < 4; ++i)
        form.GainItems[i]->setChecked(i == gainIndex);
}

void ShowRecordTime(shell::TMasterForm &form, const TSonOfLumoCam &cam) {
    // The text depends on the segment length and the frame rate, so it needs showing again after
    // either changes.
    form.RecTimeEdit->setText(RecordTimeText(cam.Memory.SegmentLength, cam.FrameRate));
}

void ShowImageSize(shell::TMasterForm &form, const TSonOfLumoCam &cam) {
    form.ImSize->setText(QString::number(cam.ImageWidth) + QStringLiteral(" x ") +
                         QString::number(cam.ImageHeight));
}

void ShowCameraSettings(shell::TMasterForm &form, const TSonOfLumoCam &cam) {
    selectEntry(form.FrameRateCombo, QString::number(cam.FrameRate));
    // Shutter entries read "1/" and the shutter value: 500 gives "1/500".
    selectEntry(form.ShutterCombo, QStringLiteral("1/") + QString::number(cam.Shutter));
}

void ApplySegmentation(shell::TMasterForm &form) {
    if (shell::State().CameraCount == 0)
        return;
    const shell::TLumoregistry &reg = shell::Lumoreg();
    TSonOfLumoCam *shown = nullptr;
    // Every row whose slot has a camera object is divided, connected or not.
    for (QTreeWidgetItem *row : shell::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(shell::RowSlot(row));
        if (!cam)
            continue;
        const QString length = QString::fromStdString(reg.CustomLen).trimmed();
        // A non-zero segment count wins. Otherwise CustomLen is read as seconds when CustomUnits
        // is set, or as a whole length passed to DivideSegments.
        if (reg.NumSegs != 0)
            cam->SegmentsByCount(reg.NumSegs);
        else if (reg.CustomUnits)
            cam->SegmentsBySeconds(length.toDouble());
        else
            cam->DivideSegments(length.toLongLong());
        shown = cam;
    }
    // The list shows the current camera's segments, or else the last listed camera's. With no
    // camera object at all, the list is left alone.
    if (TSonOfLumoCam *current = CameraInSlot(CurrentCamera()))
        shown = current;
    if (!shown)
        return;
    form.MemSegCB->clear();
    for (int i = 1; i <= shown->SegmentCount(); ++i)
        form.MemSegCB->addItem(QString::number(i));
    form.MemSegCB->setCurrentIndex(0);
    ShowRecordTime(form, *shown);
}

bool SaveSegmentTable(shell::TMasterForm &form) {
    std::vector<CameraSegmentTable> tables;
    for (QTreeWidgetItem *row : shell::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(shell::RowSlot(row));
        if (cam && cam->Connected)
            tables.push_back({cam->Position, cam->FrameRate, cam->Shutter, cam->Segments()});
    }
    QString why;
    // The qualified three-argument call reaches the file writer, not this function.
    if (camera::SaveSegmentTable(shell::State().ProgramDir + QStringLiteral("Segments.bin"), tables,
                                 &why))
        return true;
    platform::ShowError(why, &form);
    return false;
}

void ConnectCameras(shell::TMasterForm &form, bool keepMemory) {
    shell::ProgramState &st = shell::State();
    if (st.CameraCount == 0) {
        platform::ShowError(QStringLiteral("No Cameras selected"), &form);
        return;
    }
    // Without a board, nothing happens and no message is shown.
    if (st.BoardCount == 0)
        return;

    // Creation pass.
    for (QTreeWidgetItem *row : shell::CameraRows(form.InputGrid)) {
        // Only Offline rows get a new object; rows in any other status are left as they are.
        if (shell::RowStatus(row) != QStringLiteral("Offline"))
            continue;
        const int slot = shell::RowSlot(row);
        if (slot < 0)
            continue;
        platform::BusyCursor busy;
        shell::LogIfOn(QStringLiteral("Connecting"));
        // Any earlier object in the slot is destroyed before the new one is made. The camera's
        // number is the slot plus one.
        auto &held = Cameras()[static_cast<size_t>(slot)];
        if (held) {
            shell::LogIfOn(QStringLiteral("Tarvo ~ Destroy"));
            held.reset();
            shell::LogIfOn(QStringLiteral("Destroyed"));
        }
        // The next pass picks its rows by this status text.
        shell::SetRowStatus(row, QStringLiteral("Connecting..."));
        platform::ProcessEvents();
        held = std::make_unique<TSonOfLumoCam>(slot + 1);
        held->CameraName = row->text(shell::NameColumn);
    }

    // Initialisation pass.
    for (QTreeWidgetItem *row : shell::CameraRows(form.InputGrid)) {
        if (shell::RowStatus(row) != QStringLiteral("Connecting..."))
            continue;
        platform::BusyCursor busy;
        TSonOfLumoCam *cam = CameraInSlot(shell::RowSlot(row));
        // A row marked "Connecting..." but without an object goes back to Offline after an error
        // message.
        if (!cam) {
            platform::ShowError(QStringLiteral("Cannot Find Tarvo Camera Head. Please check "
                                               "cables and power connections"),
                                &form);
            shell::SetRowStatus(row, QStringLiteral("Offline"));
            continue;
        }
        initialiseCamera(form, row, *cam, keepMemory);
    }

    // Segmentation runs after every camera is initialised and before recovery, so a recovered
    // table replaces the divided segments.
    ApplySegmentation(form);
    form.InputGrid->setFocus();

    // Finishing pass.
    bool recovered = !keepMemory || recoverSegments(form);
    for (QTreeWidgetItem *row : shell::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(shell::RowSlot(row));
        if (!cam || !cam->Connected)
            continue;
        // These cameras still get their identity but keep what initialisation left, and MemoryKept
        // stays unset.
        if (keepMemory && !recovered) {
            // Without its table the memory cannot be taken back; the camera
            // stays as connected, with nothing snapped over the recordings.
            cam->Recovering = false;
            takeIdentity(*cam, row->text(shell::ColorColumn));
            continue;
        }
        finishCamera(form, row, *cam, keepMemory);
    }

    // The view set follows the stored BasicView setting once all rows are done.
    form.ChooseControlSet(shell::Lumoreg().BasicView);
}

}  // namespace camera
