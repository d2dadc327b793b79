#include "AcquisitionController.h"

#include <lumopci.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <optional>
#include <utility>

#include "AcquisitionControls.h"
#include "ArmArithmetic.h"
#include "DiskSpace.h"
#include "IndicatorPictures.h"
#include "UnsavedRecording.h"
#include "camera/ArmingNotes.h"
#include "camera/FrameNumbering.h"
#include "camera/TarvoClass.h"
#include "cameraui/CameraSettingsView.h"
#include "cameraui/DeviceFaults.h"
#include "cameraui/RecordingOffer.h"
#include "platform/ImageView.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "playback/FrameDisplay.h"
#include "playback/LayoutModes.h"
#include "playback/PlaybackArithmetic.h"
#include "playback/SelectedSegment.h"
#include "saveout/AutoDownload.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/CameraList.h"
#include "window/MainWindowParts.h"

namespace acquisition {

using camera::TSonOfLumoCam;
using window::CaptureModes;

namespace {

// The messages of an automatic download that failed or was cancelled: what
// it could not save stays marked unsaved, and the cameras are not armed
// again over it.
QString downloadEndedText(const QString &how, bool reArming) {
    QString text = QStringLiteral("The automatic download ") + how +
                   QStringLiteral(
                       ", so the recordings not saved stay in the grabber memory, "
                       "marked unsaved.");
    if (reArming)
        text += QStringLiteral(" Recursive arming and triggering has stopped.");
    return text;
}

// The playback buttons (Rewind .. To End), found by name once they exist.
constexpr const char *kPlaybackButtons[] = {"RewindBtn", "StepBBut", "PlayBackBut",
                                            "PlayBut",   "StepFBut", "EndBut"};

TSonOfLumoCam *connectedCamera(const QTreeWidgetItem *row) {
    TSonOfLumoCam *cam = camera::CameraInSlot(window::RowSlot(row));
    return cam && cam->Connected ? cam : nullptr;
}

// The camera of every camera row, in list order; empty when a row has no
// connected camera (the operation ends there).
std::vector<TSonOfLumoCam *> listedCameras(QTreeWidget *grid, bool &complete) {
    std::vector<TSonOfLumoCam *> cams;
    complete = true;
    for (QTreeWidgetItem *row : window::CameraRows(grid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam) {
            complete = false;
            break;
        }
        cams.push_back(cam);
    }
    return cams;
}

// Runs pending window events, then rests a moment so a polling loop does not
// take a whole core from the live view and the grabbers.
void processEventsAndRest() {
    QCoreApplication::processEvents();
    QThread::msleep(1);
}

void log(const QString &line) {
    state::LogIfOn(line);
}

}  // namespace

AcquisitionController::AcquisitionController(window::MainWindowParts &form)
    : QObject(&form), form_(form), live_(form), answering_(form), imageTrigger_(form) {
    connect(form.VABut, &QPushButton::clicked, this, [this] {
        // A press in idle starts a new road: leaving out a camera is asked anew.
        if (form_.CaptureMode == CaptureModes::Idle)
            answering_.NewRoad();
        VAButClick();
    });
    connect(form.TriggerBut, &QPushButton::clicked, this, [this] { TriggerButClick(); });
    connect(form.StopBut, &QPushButton::clicked, this, [this] { StopButClick(); });
    connect(form.View2, &QAction::triggered, this, [this] { View2Click(); });
    connect(form.Arm1, &QAction::triggered, this, [this] { Arm1Click(); });
    connect(form.Trigger1, &QAction::triggered, this, [this] { Trigger1Click(); });
    connect(form.DelayForArm, &QTimer::timeout, this, [this] { DelayForArmTimer(); });
    viewWatch_ = new QTimer(this);
    viewWatch_->setInterval(static_cast<int>(CameraWatch::kLookMs));
    connect(viewWatch_, &QTimer::timeout, this, [this] { watchViewing(); });
    form.TriggerBut->setEnabled(true);
}

void AcquisitionController::WindowClosing() {
    closing_ = true;
}

// ---- View/Arm ------------------------------------------------------------

void AcquisitionController::VAButClick() {
    if (state::State().CameraCount == 0)
        return;
    switch (form_.CaptureMode) {
        case CaptureModes::Idle:
            enterView();
            break;
        case CaptureModes::View:
            form_.LowLightSpeed->setChecked(false);
            arm();
            break;
        case CaptureModes::Arm:
            break;
    }
}

void AcquisitionController::View2Click() {
    if (form_.CaptureMode == CaptureModes::Idle) {
        answering_.NewRoad();
        VAButClick();
    }
}

void AcquisitionController::Arm1Click() {
    answering_.NewRoad();
    form_.StopBut->click();
    if (state::State().CameraCount == 0)
        return;  // nothing to arm: the window stays idle
    form_.CaptureMode = CaptureModes::View;
    VAButClick();
}

void AcquisitionController::Trigger1Click() {
    // The menu follows the button: no trigger before the ring is ready.
    if (form_.TriggerBut->isEnabled())
        TriggerButClick();
}

void AcquisitionController::AutoRunArm() {
    form_.AutoRunArmPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!closing_)
            Arm1Click();
        form_.AutoRunArmPending = false;
    });
}

bool AcquisitionController::keepsUnsavedRecording(const std::vector<TSonOfLumoCam *> &cams,
                                                  bool reArming) {
    if (form_.Warned)
        return false;
    for (TSonOfLumoCam *cam : cams) {
        const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
        // The download's frame range is what the operator chose to keep of
        // each recording of a recursive series.
        if (seg && seg->Recorded == 1 && !(reArming && seg->Downloaded)) {
            if (!platform::Confirm(UnsavedRecordingQuestion(GuardedChange::FrameRate), &form_,
                                   platform::MessageIcon::Information))
                return true;
            form_.Warned = true;
            return false;
        }
    }
    return false;
}

void AcquisitionController::enterView() {
    log(QStringLiteral("VA Clicked"));
    QTreeWidget *grid = form_.InputGrid;
    bool complete = false;
    const std::vector<TSonOfLumoCam *> listed = listedCameras(grid, complete);
    if (listed.empty())
        return;
    const auto takingPart = answering_.Choose(listed);
    if (!takingPart)
        return;
    QTreeWidgetItem *focused = grid->currentItem();
    if (!window::IsCameraRow(focused))
        focused = window::CameraRowAt(grid, camera::CurrentCamera() + 1);
    if (!focused || !answering_.TakesPart(connectedCamera(focused))) {
        selectTakingPart(*takingPart);
        focused = window::CameraRowAt(grid, camera::CurrentCamera() + 1);
    }
    if (TSonOfLumoCam *cam = focused ? connectedCamera(focused) : nullptr)
        if (keepsUnsavedRecording({cam}))
            return;

    ++session_;
    form_.StopFlag = false;
    programInFull(*takingPart);
    bool recordingOverwritten = false;
    for (QTreeWidgetItem *row : window::CameraRows(grid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        if (!answering_.TakesPart(cam))
            continue;  // left out: its row keeps its fault
        if (row == focused) {
            log(QStringLiteral("Setting View Mode"));
            camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
            if (seg && seg->Recorded != 0) {
                camera::ForgetRecording(*seg);  // the live view snaps into its first buffer
                recordingOverwritten = true;
            }
            form_.SidePC->setCurrentIndex(0);
            form_.Image1->setPicture(cam->BitmapCopy());
            form_.CaptureMode = CaptureModes::View;
            setVAButImage(kVAButViewImage);
            form_.ViewLabel->setEnabled(true);
            camera::CurrentCamera() = window::RowSlot(row);
            form_.repaint();
            log(QStringLiteral("Create Cap Thread"));
            cam->ApplyBalance();
            live_.Start(cam->Position, cam->ImageWidth, cam->ImageHeight,
                        playback::SelectedSegmentFirstBuffer(form_, *cam), 1, true);
        }
        window::SetRowStatus(row, QStringLiteral("VIEW"));
    }
    // The live view snaps into the segment: its recording is no longer on
    // offer, nor to a console started again after a crash.
    cameraui::WithdrawDeletedRecording(form_);
    if (recordingOverwritten)
        cameraui::SaveSegmentTable(form_, false);
    watch_.Begin(*takingPart, {}, false, platform::MonotonicMs());
    viewWatch_->start();
    grid->setFocus();
    setPlaybackButtons(false);
    form_.RecGroupBox->setEnabled(true);
    form_.AOIGroup->setEnabled(false);
}

// ---- Arming --------------------------------------------------------------

void AcquisitionController::arm() {
    bool complete = false;
    std::vector<TSonOfLumoCam *> listed = listedCameras(form_.InputGrid, complete);
    const bool choosing = complete && !listed.empty();
    if (choosing) {
        // Only the cameras whose heads answer are armed.
        const auto takingPart = answering_.Choose(listed);
        if (!takingPart) {
            if (!live_.Running())
                form_.CaptureMode = CaptureModes::Idle;
            return;
        }
        listed = *takingPart;
    }
    if (keepsUnsavedRecording(listed, std::exchange(reArming_, false))) {
        if (!live_.Running())
            form_.CaptureMode = CaptureModes::Idle;
        return;
    }
    if (choosing)
        selectTakingPart(listed);
    const int session = ++session_;
    form_.StopFlag = false;
    state::TLumoregistry &reg = state::Lumoreg();

    // 1. and 2.
    log(QStringLiteral("VA Clicked"));
    form_.repaint();
    enableByName("DownloadConvertBut", false);
    if (auto *burnIn = form_.findChild<QAbstractButton *>(QStringLiteral("RetBurnCB")))
        burnIn->setChecked(false);
    setPlaybackButtons(false);
    form_.AOIGroup->setEnabled(false);
    std::optional<platform::BusyCursor> busy(std::in_place);
    live_.Stop();
    viewWatch_->stop();
    watch_.Clear();
    log(QStringLiteral("Capture Thread terminated"));
    playback::SetToolPanels(form_, false, false);
    form_.CaptureMode = CaptureModes::Arm;
    form_.AutoRunArmPending = false;  // an arming of Auto Run has begun
    setVAButImage(kVAButArmImage);
    form_.ViewLabel->setEnabled(false);
    form_.ArmLabel->setEnabled(true);

    // 3. What a recovering connection needs to find the recordings again.
    if (TSonOfLumoCam *selected = camera::CameraInSlot(camera::CurrentCamera())) {
        reg.Top = selected->AoiTop;
        reg.Bottom = selected->AoiBottom;
        reg.Left = selected->AoiLeft;
        reg.Right = selected->AoiRight;
        reg.BufferCount = selected->SegmentLength();
    }
    state::WriteSettings();
    log(QStringLiteral("Saved out restore information"));

    // 4. Every listed camera must be there.
    if (!complete || listed.empty()) {
        stopAndRestore();
        return;
    }
    armed_ = Armed{};
    armed_.cams = listed;
    for (TSonOfLumoCam *cam : listed)
        if (cam->Health != camera::DeviceState::Working)
            armed_.lostAtStart.push_back(cam);
    // The unit mask and the master come from the cameras armed: a camera left
    // out is never set live, and its board's trigger input is not watched.
    std::vector<int> positions;
    std::vector<CameraRole> roles;
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        if (!armedCamera(connectedCamera(row)))
            continue;
        positions.push_back(window::RowPosition(row));
        roles.push_back({window::RowSlot(row), row->text(window::SetupColumn)});
    }
    armed_.allMask = AllCamerasUnitMask(positions);

    // 5. and 6.
    log(QStringLiteral("Setting Timers"));
    armed_.master = camera::CameraInSlot(MasterSlot(roles));
    if (!armedCamera(armed_.master))
        armed_.master = listed.front();
    for (TSonOfLumoCam *cam : listed) {
        // The ring capture overwrites the segment from here on.
        if (camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam))
            camera::NoteArming(*seg);
        cam->LowLight = false;
        // In full: a head reset that nobody saw must not record at its defaults.
        programInFull({cam});
        log(QStringLiteral("Cam%1 Buffer Count : %2").arg(cam->Position).arg(cam->SegmentLength()));
    }
    for (const char *line : {"Setup sync settings", "Exit Low Light Mode", "Setting Arm Mode",
                             "Calculating trigger offset"})
        log(QString::fromLatin1(line));

    // 7. and 8.
    camera::SegmentRecord *masterSeg = playback::SelectedSegment(form_, *armed_.master);
    if (!masterSeg) {
        stopAndRestore();
        return;
    }
    armed_.n = camera::SegmentBuffers(*masterSeg);
    armed_.d = PostTriggerCount(form_.TRiggerCombo->currentIndex(), armed_.n, reg.TOFF);
    for (TSonOfLumoCam *cam : listed) {
        camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
        if (!seg)
            continue;
        seg->GrabberDelay = armed_.d;
        seg->TriggerDelay = NumberingDelay(armed_.d, seg->FirstBuffer);
        log(QStringLiteral("Cam%1 Trigger Delay : %2").arg(cam->Position).arg(seg->TriggerDelay));
    }
    // The image trigger watches the selected camera's picture when it is
    // armed, else the master's, in the ring all boards share.
    TSonOfLumoCam *watched = camera::CameraInSlot(camera::CurrentCamera());
    if (!armedCamera(watched))
        watched = armed_.master;
    armed_.watched = watched;
    imageTrigger_.PrepareArming(
        *watched, WatchedRing{watched->UnitMask(), armed_.allMask, masterSeg->FirstBuffer,
                              masterSeg->LastBuffer, armed_.d, double(armed_.master->FrameRate)});
    // A console that dies from here on knows the segments are being
    // recorded over.
    cameraui::SaveSegmentTable(form_, false);

    // 9. and 10.
    if (!goLive(session))
        return;
    std::vector<int> rings;
    for (TSonOfLumoCam *cam : armed_.cams) {
        camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
        camera::NoteCaptureRunning(*seg);
        // The ring capture starts at the segment's first buffer.
        const int captured = pxd_capturedBuffer(cam->UnitMask());
        const bool inRing = captured >= seg->FirstBuffer && captured <= seg->LastBuffer;
        armed_.filling.push_back({cam, captured, inRing ? captured - seg->FirstBuffer + 1 : 0});
        rings.push_back(camera::SegmentBuffers(*seg));
    }
    cameraui::SaveSegmentTable(form_, false);
    watch_.Begin(armed_.cams, rings, true, platform::MonotonicMs());
    preTriggerTime_ = PreTriggerTimeMs(armed_.n, armed_.d, armed_.master->FrameRate);
    if (!waitForArmDelay(session))
        return;
    armed_.ready = true;

    // 11. to 14.
    imageTrigger_.StartWatching();
    setTrigPicture(TrigPicture::Good, true);
    form_.TriggerBut->setEnabled(true);
    log(QStringLiteral("Set ARMED mode"));
    if (TSonOfLumoCam *selected = camera::CameraInSlot(camera::CurrentCamera());
        selected && selected->Connected) {
        selected->ApplyBalance();
        selected->SnapFrame(selected->CurrentBuffer);
        log(QStringLiteral("Create Screen Updater - with picture"));
        live_.Start(selected->Position, selected->ImageWidth, selected->ImageHeight,
                    playback::SelectedSegmentFirstBuffer(form_, *selected), 2, !reg.ArmView);
    }
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!armedCamera(cam))
            continue;
        window::SetRowStatus(row, QStringLiteral("ARMED"));
        if (camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam))
            camera::ForgetRecording(*seg);
    }
    // The selected segment is empty now: the slider shows the range 0..0.
    form_.MarkinEdit->setText(playback::kNoMarkText);
    form_.Markoutedit->setText(playback::kNoMarkText);
    if (form_.LoadSliderFromSegment)
        form_.LoadSliderFromSegment(camera::CurrentCamera());

    // 15.
    log(QStringLiteral("ARMED Complete"));
    form_.StopFlag = false;
    triggerShown_ = false;
    busy.reset();  // the wait for the trigger runs with the default cursor
    triggered(session);
}

bool AcquisitionController::sessionAlive(int session) const {
    return session == session_ && !form_.StopFlag && !closing_;
}

bool AcquisitionController::goLive(int session) {
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *armed_.master);
    const int first = seg->FirstBuffer, last = seg->LastBuffer;
    std::vector<TSonOfLumoCam *> silent;
    for (int attempt = 0; attempt < kGoingLiveAttempts; ++attempt) {
        setTrigPicture(TrigPicture::Wait, true);
        form_.TriggerBut->setEnabled(false);
        log(QStringLiteral("All bit is ") + QString::number(armed_.allMask));
        log(QStringLiteral("Gone Un Live"));
        pxd_goUnLive(armed_.allMask);
        log(QStringLiteral("Going Live"));
        pxd_goLiveSeqTrig(armed_.allMask, first, last, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          2, 1, armed_.d, 0, 0, 0, 0, 0, 0);
        // Every camera must deliver a first frame of the ring.
        std::vector<int> before;
        for (TSonOfLumoCam *cam : armed_.cams)
            before.push_back(pxd_capturedBuffer(cam->UnitMask()));
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kGoingLiveAttemptMs) {
            processEventsAndRest();
            if (!sessionAlive(session))
                return false;
            silent.clear();
            for (size_t i = 0; i < armed_.cams.size(); ++i)
                if (pxd_capturedBuffer(armed_.cams[i]->UnitMask()) == before[i])
                    silent.push_back(armed_.cams[i]);
            if (silent.empty())
                return true;
        }
    }
    failArming(silent);
    return false;
}

void AcquisitionController::failArming(const std::vector<TSonOfLumoCam *> &silent) {
    stopAndRestore();
    for (TSonOfLumoCam *cam : silent) {
        // One message for the failed arming: the first failure of a head that
        // still worked when arming began shows it; a head already known to be
        // lost gets it here.
        const bool lostBefore = std::find(armed_.lostAtStart.begin(), armed_.lostAtStart.end(),
                                          cam) != armed_.lostAtStart.end();
        cameraui::NoteDeviceOutcome(form_, *cam, camera::DeviceOperation::Video, false);
        if (lostBefore)
            platform::ShowError(cameraui::DeviceFaultText(*cam), &form_);
        log(QStringLiteral("Cam%1 delivered no frames; arming abandoned").arg(cam->Position));
    }
}

bool AcquisitionController::waitForArmDelay(int session) {
    armElapsed_ = 0;
    armTicks_ = 0;
    armWaitDone_ = false;
    armStartMs_ = platform::MonotonicMs();
    form_.DelayForArm->start();
    while (!armWaitDone_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!sessionAlive(session) || !watchArmed(session)) {
            form_.DelayForArm->stop();
            return false;
        }
    }
    form_.DelayForArm->stop();
    return true;
}

void AcquisitionController::DelayForArmTimer() {
    // A timer may fire a little early, and over a long wait the ticks alone
    // would end it before the ring holds its pre-trigger frames: the oldest
    // frames of the recording would then be stale buffers. The counted time
    // therefore never runs ahead of the clock.
    ++armTicks_;
    const auto sinceStart = platform::MonotonicMs() - armStartMs_;
    armElapsed_ = static_cast<int>(
        std::min<std::int64_t>(armElapsed_ + form_.DelayForArm->interval(), sinceStart));
    if (armElapsed_ < preTriggerTime_) {
        form_.TrigImage->setVisible(!form_.TrigImage->isVisible());
        if (armTicks_ == 1) {
            form_.ArmingProgress->setRange(0, preTriggerTime_);
            form_.ArmingProgress->setValue(0);
            form_.ArmingProgress->setVisible(true);
        } else {
            form_.ArmingProgress->setValue(armElapsed_);
        }
        return;
    }
    form_.DelayForArm->stop();
    armWaitDone_ = true;
    form_.ArmingProgress->setVisible(false);
    form_.TrigImage->setVisible(true);
}

// ---- Trigger and the end of capture --------------------------------------

void AcquisitionController::triggered(int session) {
    // The trigger input is the one of the master the cameras were armed with;
    // the capture is followed on the master of the cameras still armed.
    const int u = armed_.master->UnitMask();
    const int firstLevel = pxd_getGPIn(u, 0);
    int live = 1;
    do {
        processEventsAndRest();
        if (!sessionAlive(session) || !watchArmed(session))
            return;  // Stop (or closing) has restored the window already
        const bool imageChanged = imageTrigger_.Poll();
        if (!triggerShown_ && (imageChanged || pxd_getGPIn(u, 0) != firstLevel))
            showTriggeredState();
        live = pxd_goneLive(armed_.master->UnitMask(), 0);
    } while (live > 0);
    if (live < 0) {
        // The master's board went away: nothing was recorded.
        TSonOfLumoCam *master = armed_.master;
        stopAndRestore();
        cameraui::NoteDeviceOutcome(form_, *master, camera::DeviceOperation::Video, false);
        return;
    }
    armed_.imageEnding = imageTrigger_.Finish();
    finishRecording();
}

void AcquisitionController::showTriggeredState() {
    triggerShown_ = true;
    form_.TrigLabel->setEnabled(true);
    setTrigPicture(TrigPicture::None, false);
    setVAButImage(kVAButIdleImage);
    form_.ViewLabel->setEnabled(false);
    form_.ArmLabel->setEnabled(false);
}

void AcquisitionController::finishRecording() {
    state::TLumoregistry &reg = state::Lumoreg();
    watch_.Clear();
    form_.Warned = false;
    form_.MemoryKept = false;  // the kept memory is recorded over from here on
    showTriggeredState();
    form_.CaptureMode = CaptureModes::Idle;
    const auto rows = window::CameraRows(form_.InputGrid);
    for (QTreeWidgetItem *row : rows)
        if (armedCamera(connectedCamera(row)))
            window::SetRowStatus(row, QStringLiteral("REC"));
    live_.Stop();
    form_.repaint();

    for (QTreeWidgetItem *row : rows) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        if (!armedCamera(cam))
            continue;  // left out: nothing was recorded for it
        camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
        if (!seg)
            return;
        // The boards of one capture share its frame clock: every camera
        // captured the same number of frames after the trigger (the image
        // trigger's buffer, the press of the software trigger, or the input).
        const int framesAfter = armed_.imageEnding
                                    ? armed_.imageEnding->framesAfter
                                    : armed_.framesAfterSoftTrigger.value_or(seg->GrabberDelay);
        const RecordInfo info = ComputeRecordInfo(pxd_capturedBuffer(cam->UnitMask()),
                                                  seg->FirstBuffer, seg->LastBuffer, framesAfter);
        StoreRecordInfo(*seg, info);
        const int segmentNumber = form_.MemSegCB->currentIndex() + 1;
        for (const QString &line : RecordLogLines(cam->Position, segmentNumber, *seg))
            log(line);
        cameraui::TakeRecording(form_, row, *cam);
    }

    state::WriteSettings();
    cameraui::SaveSegmentTable(form_);
    selectTakingPart(armed_.cams);  // a recording, not a left-out camera, is shown

    // 7. The next segment is armed from the event queue, so a long series of
    // automatic re-arms never nests.
    if (reg.AutoInc && form_.MemSegCB->currentIndex() < form_.MemSegCB->count() - 1) {
        postReArm(form_.MemSegCB->currentIndex() + 1);
        return;
    }
    showRecording();

    // 8. Automatic download once the last camera armed has filled its last
    // segment.
    if (reg.AutoDownload && !armed_.cams.empty()) {
        TSonOfLumoCam *last = armed_.cams.back();
        if (last && !last->Segments().empty() && last->Segments().back().Recorded == 1) {
            const auto free = FreeMegabytes(QString::fromStdString(reg.SavePath));
            if (!free || *free < kDownloadMinimumMB) {
                platform::ShowInformation(LowDiskSpaceText(free.value_or(0)), &form_);
                showRecording();
            } else {
                // Posted, so the recording's arming call has returned before
                // the download and any arming after it start.
                enterPlaybackState();
                postDownload();
                return;
            }
        }
    }
    enterPlaybackState();
}

void AcquisitionController::postDownload() {
    const int session = session_;
    QTimer::singleShot(0, this, [this, session] {
        if (session != session_ || closing_ || form_.CaptureMode != CaptureModes::Idle)
            return;
        const saveout::DownloadResult result = saveout::DownloadAllSegments(form_);
        showRecording();
        if (closing_)
            return;
        const bool reArm = state::Lumoreg().AutoFileInc;
        if (result == saveout::DownloadResult::Failed) {
            // Arming again would record over what the download could not save.
            platform::ShowError(downloadEndedText(QStringLiteral("did not finish"), reArm), &form_);
            return;
        }
        if (result == saveout::DownloadResult::Cancelled) {
            platform::ShowInformation(downloadEndedText(QStringLiteral("was cancelled"), reArm),
                                      &form_);
            return;
        }
        // Stop or another arming during the download ends the series.
        if (reArm && session == session_ && form_.CaptureMode == CaptureModes::Idle &&
            form_.MemSegCB->count() > 0)
            postReArm(0);
    });
}

void AcquisitionController::postReArm(int segmentIndex) {
    form_.MemSegCB->setCurrentIndex(segmentIndex);
    if (form_.LoadSliderFromSegment)
        form_.LoadSliderFromSegment(camera::CurrentCamera());
    form_.TrigLabel->setEnabled(false);
    const int session = session_;
    QTimer::singleShot(0, this, [this, session] {
        // Stop, closing or any other arming since cancels the re-arm.
        if (session != session_ || closing_ || form_.CaptureMode != CaptureModes::Idle)
            return;
        form_.CaptureMode = CaptureModes::View;
        reArming_ = true;
        VAButClick();
        reArming_ = false;
    });
}

void AcquisitionController::showRecording() {
    cameraui::ShowRecording(form_);
}

void AcquisitionController::enterPlaybackState() {
    cameraui::EnterPlaybackState(form_);
}

void AcquisitionController::TriggerButClick() {
    if (state::State().CameraCount == 0)
        return;
    if (form_.CaptureMode == CaptureModes::Arm)
        softTrigger();
    else
        jumpToTriggerFrame();
}

void AcquisitionController::softTrigger() {
    if (!armed_.master)
        return;
    if (!imageTrigger_.Withdraw())
        return;  // the image trigger found its change first and ends the capture
    platform::BusyCursor busy;
    form_.TrigLabel->setEnabled(true);
    form_.ArmLabel->setEnabled(false);
    form_.TrigLabel->repaint();
    form_.ArmLabel->repaint();
    const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *armed_.master);
    if (!seg)
        return;
    const int u = armed_.master->UnitMask();
    const int first = seg->FirstBuffer, last = seg->LastBuffer;
    // Frame 0 is the buffer captured at the press.
    const int c = pxd_capturedBuffer(u);
    softTriggerBuffer_ = c;
    // The live picture is done with: its renders would hold the grabber while
    // the frames after the press are counted, and the stop would come late.
    live_.Stop();
    // Waits for d more frames, counted as they come, so a poll that misses a
    // buffer does not wait a whole ring longer. A capture that never moves on
    // is stopped after a while; one that ends on its own was ended by the
    // trigger input, which came first and numbers the recording itself.
    const double rate = armed_.master->FrameRate > 0 ? armed_.master->FrameRate : 1;
    const qint64 limitMs = static_cast<qint64>(2000.0 * armed_.d / rate) + 1000;
    QElapsedTimer waited;
    waited.start();
    int previous = c, advanced = 0;
    bool endedByInput = false;
    while (advanced < armed_.d && waited.elapsed() < limitMs) {
        if (pxd_goneLive(u, 0) <= 0) {
            endedByInput = true;
            break;
        }
        const int now = pxd_capturedBuffer(u);
        advanced += BuffersAdvanced(previous, now, first, last);
        previous = now;
        if (const int rest = SoftTriggerRestUs(armed_.d - advanced, rate); rest > 0)
            QThread::usleep(static_cast<unsigned long>(rest));
    }
    pxd_goUnLive(armed_.allMask);
    if (!endedByInput) {
        // Frames that came between the last count and the stop are after
        // the press too: they move the end of the recording, not frame 0.
        advanced += BuffersAdvanced(previous, pxd_capturedBuffer(u), first, last);
        armed_.framesAfterSoftTrigger = advanced;
        log(QStringLiteral("Soft trigger at buffer %1, %2 frames after it").arg(c).arg(advanced));
    }
    platform::ProcessEvents();
}

void AcquisitionController::jumpToTriggerFrame() {
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            return;
        // A ring that was never triggered has no frame 0: it stays where it is.
        const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam);
        if (seg && seg->Recorded != 0 && !seg->NotTriggered)
            cam->CurrentFrame = 0;
    }
    // The slider moves to the selected camera's frame; its frame change shows
    // the frame while the window is idle.
    const int slot = camera::CurrentCamera();
    TSonOfLumoCam *cam = camera::CameraInSlot(slot);
    if (cam && form_.SetSliderFrame)
        form_.SetSliderFrame(cam->CurrentFrame);
    else if (cam && form_.CaptureMode == CaptureModes::Idle &&
             playback::SelectedSegmentRecorded(form_, *cam))
        playback::ShowFrame(form_, slot);
}

// ---- Stop ----------------------------------------------------------------

void AcquisitionController::StopButClick() {
    imageTrigger_.Abort();
    live_.Stop();
    ++session_;
    form_.DelayForArm->stop();
    viewWatch_->stop();
    watch_.Clear();
    endArmingNotes();
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        // A row without its camera is passed over: Stop always ends in Ready.
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            continue;
        pxd_goUnLive(cam->UnitMask());
        form_.StopFlag = true;
        form_.VABut->setEnabled(true);
        form_.Playtimer->stop();
        playback::SetToolPanels(form_, true, false);
        window::SetRowStatus(row, cameraui::HealthStatus(*cam));
    }
    platform::Pause(500);
    platform::ProcessEvents();
    form_.CaptureMode = CaptureModes::Idle;
    setVAButImage(kVAButIdleImage);
    form_.ViewLabel->setEnabled(false);
    form_.ArmLabel->setEnabled(false);
    form_.TrigLabel->setEnabled(false);
    setTrigPicture(TrigPicture::None, false);
    form_.TrigImage->setVisible(true);
    form_.ArmingProgress->setVisible(false);
    form_.TriggerBut->setEnabled(true);
    form_.SnapBut->setEnabled(true);
    form_.GainCombo->setEnabled(true);
    form_.PreGammaCombo->setEnabled(true);
    setPlaybackButtons(somethingToPlay());
    form_.AOIGroup->setEnabled(true);
}

// The playback buttons play the selected camera's recording, or the opened
// video of a selected video row; a camera whose segment holds no recording
// has nothing to play.
bool AcquisitionController::somethingToPlay() {
    const QTreeWidgetItem *row = form_.InputGrid->currentItem();
    if (row && !window::IsCameraRow(row))
        return true;
    TSonOfLumoCam *cam = camera::CameraInSlot(camera::CurrentCamera());
    return cam && playback::SelectedSegmentRecorded(form_, *cam);
}

void AcquisitionController::stopAndRestore() {
    if (armed_.allMask != 0)
        pxd_goUnLive(armed_.allMask);
    StopButClick();
}

void AcquisitionController::StopCaptureThread() {
    live_.Stop();
}

// ---- Watching the cameras ------------------------------------------------

void AcquisitionController::programInFull(const std::vector<TSonOfLumoCam *> &cams) {
    for (TSonOfLumoCam *cam : cams) {
        const bool sent = cam->SendSettings();
        cameraui::NoteDeviceOutcome(form_, *cam, camera::DeviceOperation::Control, sent);
        log(QStringLiteral("Cam%1 settings sent in full").arg(cam->Position));
    }
}

bool AcquisitionController::watchArmed(int session) {
    if (!watch_.Watching())
        return sessionAlive(session);
    const CameraWatch::Findings found = watch_.Look(platform::MonotonicMs());
    for (TSonOfLumoCam *cam : found.answering) {
        // Its arming ended with the loss: programmed anew, it waits for the
        // operator to arm it again.
        watch_.Forget(cam);
        cameraui::CheckHeadBeforeUse(form_, *cam, true);
        log(QStringLiteral("Cam%1 answers again; it records once armed again").arg(cam->Position));
    }
    for (TSonOfLumoCam *cam : found.lost)
        if (!loseArmedCamera(cam, session))
            return false;
    noteRingsFilling();
    return sessionAlive(session);
}

void AcquisitionController::noteRingsFilling() {
    if (armed_.ringsFullNoted || armed_.filling.empty())
        return;
    const std::int64_t now = platform::MonotonicMs();
    if (now - armed_.fillingLookedMs < kFillingLookMs)
        return;
    armed_.fillingLookedMs = now;
    bool allFull = true;
    for (Armed::Filling &f : armed_.filling) {
        if (!armedCamera(f.cam))
            continue;
        const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *f.cam);
        if (!seg)
            return;
        // Polls further apart than a turn of the ring count too few: the
        // table then says less than is there, never more.
        const int captured = pxd_capturedBuffer(f.cam->UnitMask());
        if (captured >= seg->FirstBuffer && captured <= seg->LastBuffer) {
            f.filled += BuffersAdvanced(f.previous, captured, seg->FirstBuffer, seg->LastBuffer);
            f.previous = captured;
        }
        if (f.filled < camera::SegmentBuffers(*seg))
            allFull = false;
    }
    if (!allFull)
        return;
    armed_.ringsFullNoted = true;
    for (const Armed::Filling &f : armed_.filling)
        if (armedCamera(f.cam))
            camera::NoteBuffersFilled(*playback::SelectedSegment(form_, *f.cam), f.filled);
    cameraui::SaveSegmentTable(form_, false);
}

bool AcquisitionController::loseArmedCamera(TSonOfLumoCam *cam, int session) {
    pxd_goUnLive(cam->UnitMask());
    std::erase(armed_.cams, cam);
    if (camera::SegmentRecord *seg = playback::SelectedSegment(form_, *cam))
        camera::NoteArmingEnded(*seg);
    log(QStringLiteral("Cam%1 stopped delivering frames or answering while armed; its arming ended")
            .arg(cam->Position));
    // Its row says what is wrong, and the one message follows, once the
    // window shows what goes on without it.
    if (armed_.cams.empty()) {
        stopAndRestore();
        cameraui::NoteDeviceOutcome(form_, *cam, camera::DeviceOperation::Video, false, false);
        platform::ShowError(cameraui::DeviceFaultText(*cam), &form_);
        return false;
    }
    cameraui::NoteDeviceOutcome(form_, *cam, camera::DeviceOperation::Video, false, false);
    std::vector<int> positions;
    for (const TSonOfLumoCam *armed : armed_.cams)
        positions.push_back(armed->Position);
    armed_.allMask = AllCamerasUnitMask(positions);
    if (armed_.master == cam)
        chooseMaster();
    TSonOfLumoCam *selected = camera::CameraInSlot(camera::CurrentCamera());
    if (selected == cam) {
        // The picture follows a camera still armed.
        TSonOfLumoCam *shown = armed_.master;
        camera::CurrentCamera() = shown->Position - 1;
        if (QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, shown->Position)) {
            const QSignalBlocker quiet(form_.InputGrid);
            form_.InputGrid->setCurrentItem(row);
        }
        live_.PointAt(shown->Position, shown->ImageWidth, shown->ImageHeight);
    }
    if (armed_.watched == cam) {
        // The image trigger goes on with a camera still armed.
        TSonOfLumoCam *watched = armed_.master;
        const camera::SegmentRecord *seg = playback::SelectedSegment(form_, *watched);
        armed_.watched = watched;
        if (seg &&
            imageTrigger_.PrepareArming(
                *watched, WatchedRing{watched->UnitMask(), armed_.allMask, seg->FirstBuffer,
                                      seg->LastBuffer, armed_.d, double(watched->FrameRate)}) &&
            armed_.ready)
            imageTrigger_.StartWatching();
    }
    cameraui::SaveSegmentTable(form_, false);
    platform::ShowError(cameraui::DeviceFaultText(*cam), &form_);
    return sessionAlive(session);
}

void AcquisitionController::chooseMaster() {
    std::vector<CameraRole> roles;
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid))
        if (armedCamera(connectedCamera(row)))
            roles.push_back({window::RowSlot(row), row->text(window::SetupColumn)});
    TSonOfLumoCam *master = camera::CameraInSlot(MasterSlot(roles));
    armed_.master = armedCamera(master) ? master : armed_.cams.front();
    log(QStringLiteral("Cam%1 follows the capture now").arg(armed_.master->Position));
}

void AcquisitionController::watchViewing() {
    if (form_.CaptureMode != CaptureModes::View) {
        viewWatch_->stop();
        return;
    }
    const CameraWatch::Findings found = watch_.Look(platform::MonotonicMs());
    for (TSonOfLumoCam *cam : found.lost)
        cameraui::NoteDeviceOutcome(form_, *cam, camera::DeviceOperation::Control, false);
    for (TSonOfLumoCam *cam : found.answering) {
        // Programmed anew before it is shown again.
        if (cameraui::CheckHeadBeforeUse(form_, *cam, true) &&
            form_.CaptureMode == CaptureModes::View)
            if (QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, cam->Position))
                window::SetRowStatus(row, QStringLiteral("VIEW"));
    }
}

void AcquisitionController::endArmingNotes() {
    bool changed = false;
    for (QTreeWidgetItem *row : window::CameraRows(form_.InputGrid)) {
        TSonOfLumoCam *cam = connectedCamera(row);
        if (!cam)
            continue;
        for (camera::SegmentRecord &seg : cam->Segments())
            if (camera::HoldsUntriggeredCapture(seg)) {
                camera::NoteArmingEnded(seg);
                changed = true;
            }
    }
    if (changed)
        cameraui::SaveSegmentTable(form_, false);
}

// ---- Camera list ---------------------------------------------------------

bool AcquisitionController::CameraRowSelected(TSonOfLumoCam &cam, QTreeWidgetItem *row) {
    form_.VABut->setEnabled(true);
    form_.TriggerBut->setEnabled(form_.CaptureMode != CaptureModes::Arm ||
                                 form_.TrigImage->property("picture") == QStringLiteral("Good"));
    if (auto *zoom = form_.findChild<QLabel *>(QStringLiteral("ZoomLabel")))
        zoom->setText(QString::number(cam.Zoom * 100, 'f', 0) + u'%');
    if (!live_.Running()) {
        if (form_.CaptureMode == CaptureModes::Idle)
            playback::SetToolPanels(form_, true, false);
        return false;
    }
    // A camera left out is not shown live; the live view stays where it is.
    if (!answering_.TakesPart(&cam))
        return true;
    live_.PointAt(cam.Position, cam.ImageWidth, cam.ImageHeight);
    window::SetRowStatus(row, form_.CaptureMode == CaptureModes::View ? QStringLiteral("VIEW")
                                                                      : QStringLiteral("ARM"));
    return true;
}

bool AcquisitionController::armedCamera(const TSonOfLumoCam *cam) const {
    return cam && std::find(armed_.cams.begin(), armed_.cams.end(), cam) != armed_.cams.end();
}

void AcquisitionController::selectTakingPart(const std::vector<TSonOfLumoCam *> &takingPart) {
    TSonOfLumoCam *selected = camera::CameraInSlot(camera::CurrentCamera());
    if (takingPart.empty() || answering_.TakesPart(selected))
        return;
    TSonOfLumoCam *cam = takingPart.front();
    camera::CurrentCamera() = cam->Position - 1;
    if (QTreeWidgetItem *row = window::CameraRowAt(form_.InputGrid, cam->Position)) {
        const QSignalBlocker quiet(form_.InputGrid);
        form_.InputGrid->setCurrentItem(row);
    }
}

// ---- Indicators ----------------------------------------------------------

void AcquisitionController::setVAButImage(int image) {
    form_.VABut->setIcon(VAButPicture(image));
    form_.VABut->setProperty("image", image);
}

void AcquisitionController::setTrigPicture(TrigPicture picture, bool hint) {
    form_.TrigImage->setPixmap(TrigImagePicture(picture));
    form_.TrigImage->setProperty("picture", picture == TrigPicture::Wait   ? QStringLiteral("Wait")
                                            : picture == TrigPicture::Good ? QStringLiteral("Good")
                                                                           : QString());
    form_.TrigImage->setToolTip(hint ? QString::fromLatin1(kTrigImageHint) : QString());
    imageTrigger_.MarkIndicator();
}

void AcquisitionController::setPlaybackButtons(bool enabled) {
    for (const char *name : kPlaybackButtons)
        enableByName(name, enabled);
}

void AcquisitionController::enableByName(const char *name, bool enabled) {
    if (auto *w = form_.findChild<QWidget *>(QString::fromLatin1(name)))
        w->setEnabled(enabled);
}

}  // namespace acquisition
