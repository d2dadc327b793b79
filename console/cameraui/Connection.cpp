#include "Connection.h"

#include "CameraSettingsView.h"
#include "DeviceFaults.h"
#include "RecordingOffer.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include <lumopci.h>

#include "camera/ArmingNotes.h"
#include "camera/FrameNumbering.h"
#include "camera/InfoMemory.h"
#include "camera/SegmentFile.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraPicture.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/LayoutModes.h"
#include "playback/SelectedSegment.h"
#include "playback/ZoomCommands.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace cameraui {

using namespace camera;

namespace {

// The identity read from the information memory. A head whose memory could
// not be read keeps the newer timing scheme of a new object and shows no
// made-up identity.
void takeIdentity(TSonOfLumoCam &cam, const QString &rowColour) {
    if (!cam.InfoRead) {
        cam.ModelText = QStringLiteral("Unknown");
        cam.SerialText.clear();
        cam.ColourText = rowColour;
        cam.BuildDate = QDate();
        return;
    }
    cam.SerialText = InfoText(cam.InfoBytes, 1);
    cam.ModelText = InfoText(cam.InfoBytes, 0);
    cam.ColourText = InfoText(cam.InfoBytes, 2);
    const auto date = InfoDate(cam.InfoBytes);
    cam.BuildDate = date.value_or(QDate());
    cam.NewTimingScheme = date ? UsesNewTimingScheme(*date) : true;
}

// Step 3 of the connect sequence for one row whose object was just created.
void initialiseCamera(window::MainWindowParts &form, QTreeWidgetItem *row, TSonOfLumoCam &cam,
                      bool keepMemory) {
    const state::TLumoregistry &reg = state::Lumoreg();
    if (keepMemory)
        cam.Recovering = true;
    QPlainTextEdit *memo = form.DebugMemo;
    cam.DebugMemo = [memo](const QString &line) {
        if (memo)
            memo->appendPlainText(line);
    };
    cam.CutResMode = reg.CR;

    if (!cam.ReadInfoMemory()) {
        platform::Pause(10);
        platform::ProcessEvents();
        cam.ConfigureSerial();
        platform::Pause(10);
        platform::ProcessEvents();
        if (!cam.ReadInfoMemory())
            platform::ShowError(
                QStringLiteral("Still cant read the info"), &form,
                window::CameraCaption(row->text(window::NameColumn), window::RowPosition(row)));
    }
    cam.DecideModel();

    cam.SetModelDefaults();
    cam.LoadDefaults();

    ShowCameraSettings(form, cam);
    form.PreGammaCombo->setCurrentIndex(1);
    form.PostGammaCombo->setCurrentIndex(1);
    cam.Gamma = 1.4;
    form.GainCombo->setCurrentIndex(0);
    cam.GainIndex = 0;
    form.TRiggerCombo->setCurrentIndex(reg.TMode);

    cam.Mono = row->text(window::ColorColumn) == QStringLiteral("Color") ? 0 : 1;
    form.WBCombo->setCurrentIndex(cam.WhiteBalance);
    CheckWhiteBalanceItem(form, cam.WhiteBalance);
    CheckGammaItem(form, 1);
    CheckGainItem(form, 0);
    form.PostRecWB->setCurrentIndex(form.WBCombo->currentIndex());

    cam.CutRes = 0;
    state::LogIfOn(QStringLiteral("Setting Cam1 Timers"));
    if (keepMemory) {
        // The window the recordings were made with: a board keeps its frames
        // only while its frame size stays, so no other window comes first.
        cam.SetWindow(reg.Left, reg.Top, reg.Right, reg.Bottom);
    } else {
        cam.ApplyMaxWindow();
    }
    cam.ProgramTiming();
    cam.WriteAllDacs();
    state::LogIfOn(QStringLiteral("Setting Cam1 MAXAOI"));
    window::SetRowStatus(row, QStringLiteral("Initialising..."));
    platform::ProcessEvents();

    cam.SetGain(0);
    form.Image1->setPicture(cam.BitmapCopy());
    state::LogIfOn(QStringLiteral("Camera 1 Connected"));
    // A missing board or a head that never answered says so instead of "Ready".
    TakeConnectHealth(cam);
    window::SetRowStatus(row, HealthStatus(cam));

    playback::FitZoomAtConnection(form, cam);
    cam.SetMasterSlave(row->text(window::SetupColumn) == QStringLiteral("Slave"));
    cam.LoadDefaults();
    cam.LowLight = false;
    cam.ApplyBalance();
    ShowRecordTime(form, cam);
    ShowImageSize(form, cam);
    form.preCB->clear();
    form.preCB->addItems(cam.PresetSizes());
    cam.Connected = true;
}

// A segment the table says was armed when the console stopped: its ring is
// offered as a recording that was not triggered, as far as its frames are
// known to belong to that arming (ArmingNotes.h).
void takeUntriggeredRings(TSonOfLumoCam &cam) {
    int number = 0;
    for (SegmentRecord &s : cam.Segments()) {
        ++number;
        if (!HoldsUntriggeredCapture(s))
            continue;
        const int newest = pxd_capturedBuffer(cam.UnitMask());
        if (TakeUntriggeredRing(s, newest))
            state::LogIfOn(QStringLiteral("cam%1 Segment %2 not triggered: frames 1 to %3 in "
                                          "capture order, buffers %4 to %5")
                               .arg(cam.Position)
                               .arg(number)
                               .arg(s.LastFrame)
                               .arg(s.OldestBuffer)
                               .arg(s.NewestBuffer));
        else
            state::LogIfOn(QStringLiteral("cam%1 Segment %2 was armed, but the grabber's last "
                                          "buffer %3 is not in it; nothing recovered")
                               .arg(cam.Position)
                               .arg(number)
                               .arg(newest));
    }
}

// Step 5.1: the recovering connection takes the stored segments back, when
// they fit every camera's memory; otherwise nothing changes.
bool recoverSegments(window::MainWindowParts &form) {
    std::vector<CameraSegmentTable> tables;
    std::vector<SegmentTableFit> fits;
    std::vector<TSonOfLumoCam *> cams;
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected)
            continue;
        cams.push_back(cam);
        tables.push_back({cam->Position, cam->FrameRate, cam->Shutter, cam->Segments()});
        // The recovering connection put the camera at the recorded window.
        fits.push_back({cam->CameraName, cam->Position, cam->BufferTotal()});
    }
    QString why;
    if (!LoadCheckedSegmentTable(state::State().ProgramDir + QStringLiteral("Segments.bin"), tables,
                                 fits, &why)) {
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
        takeUntriggeredRings(*cams[i]);
    }
    return true;
}

// The segment list shows the first segment holding a recording of the
// selected camera (the first entry when none does), so the recovered
// recording is on show.
void selectRecordedSegment(window::MainWindowParts &form) {
    TSonOfLumoCam *cam = CameraInSlot(CurrentCamera());
    if (!cam)
        return;
    const std::vector<SegmentRecord> &segments = cam->Segments();
    for (int i = 0; i < form.MemSegCB->count() && i < static_cast<int>(segments.size()); ++i)
        if (segments[static_cast<std::size_t>(i)].Recorded != 0) {
            form.MemSegCB->setCurrentIndex(i);
            return;
        }
}

// Step 5 for one camera. A recovering connection takes the camera's
// recording back as the end of a recording leaves it: the head runs at the
// recorded frame rate, shutter and window, and the recording of the selected
// segment is on offer.
void finishCamera(window::MainWindowParts &form, QTreeWidgetItem *row, TSonOfLumoCam &cam,
                  bool keepMemory) {
    if (keepMemory) {
        form.MemoryKept = true;
        ShowCameraSettings(form, cam);
        // Segments stored empty stay empty: their frame fields describe no
        // recording.
        for (SegmentRecord &s : cam.Segments())
            if (s.Recorded != 0)
                s.Recorded = 1;
        cam.LowLight = false;
        NoteDeviceOutcome(form, cam, DeviceOperation::Control, cam.ProgramTiming() == 0);
        cam.ApplyBalance();
        ShowRecordTime(form, cam);
        ShowImageSize(form, cam);
        form.preCB->clear();
        form.preCB->addItems(cam.PresetSizes());
        cam.CurrentFrame = playback::FirstShownFrame(cam, playback::SelectedSegment(form, cam));
        cam.Recovering = false;
        TakeRecording(form, row, cam);
    } else {
        // A camera connected earlier may hold a recording: never snap over it.
        cameraui::ShowSegmentOrSnap(form, cam);
    }
    form.Image1->setPicture(cam.BitmapCopy());
    takeIdentity(cam, row->text(window::ColorColumn));
}

}  // namespace

void ConnectCameras(window::MainWindowParts &form, bool keepMemory) {
    state::ProgramState &st = state::State();
    if (st.CameraCount == 0) {
        platform::ShowError(QStringLiteral("No Cameras selected"), &form);
        return;
    }
    if (st.BoardCount == 0)
        return;

    // Creation pass.
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        if (window::RowStatus(row) != QStringLiteral("Offline"))
            continue;
        const int slot = window::RowSlot(row);
        if (slot < 0)
            continue;
        platform::BusyCursor busy;
        state::LogIfOn(QStringLiteral("Connecting"));
        auto &held = Cameras()[static_cast<size_t>(slot)];
        if (held) {
            state::LogIfOn(QStringLiteral("Tarvo ~ Destroy"));
            held.reset();
            state::LogIfOn(QStringLiteral("Destroyed"));
        }
        window::SetRowStatus(row, QStringLiteral("Connecting..."));
        platform::ProcessEvents();
        held = std::make_unique<TSonOfLumoCam>(slot + 1);
        held->CameraName = row->text(window::NameColumn);
    }

    // Initialisation pass.
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        if (window::RowStatus(row) != QStringLiteral("Connecting..."))
            continue;
        platform::BusyCursor busy;
        TSonOfLumoCam *cam = CameraInSlot(window::RowSlot(row));
        if (!cam) {
            platform::ShowError(QStringLiteral("Cannot Find Tarvo Camera Head. Please check "
                                               "cables and power connections"),
                                &form);
            window::SetRowStatus(row, QStringLiteral("Offline"));
            continue;
        }
        initialiseCamera(form, row, *cam, keepMemory);
    }

    ApplySegmentation(form);
    form.InputGrid->setFocus();

    // Finishing pass.
    bool recovered = !keepMemory || recoverSegments(form);
    if (keepMemory && recovered)
        selectRecordedSegment(form);
    for (QTreeWidgetItem *row : window::CameraRows(form.InputGrid)) {
        TSonOfLumoCam *cam = CameraInSlot(window::RowSlot(row));
        if (!cam || !cam->Connected)
            continue;
        if (keepMemory && !recovered) {
            // Without its table the memory cannot be taken back; the camera
            // stays as connected, with nothing snapped over the recordings.
            cam->Recovering = false;
            takeIdentity(*cam, row->text(window::ColorColumn));
            continue;
        }
        finishCamera(form, row, *cam, keepMemory);
    }
    if (keepMemory && recovered) {
        if (TSonOfLumoCam *current = CameraInSlot(CurrentCamera());
            current && current->Connected && playback::SelectedSegmentRecorded(form, *current)) {
            ShowRecording(form);
            EnterPlaybackState(form);
        }
    }

    playback::ChooseControlSet(form, state::Lumoreg().BasicView);
}

}  // namespace cameraui
