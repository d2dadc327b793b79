// The view / arm / trigger / record sequence of the main window: entering
// the live view, arming every listed camera into its selected memory segment,
// waiting for the trigger (the master board's trigger input or the Trigger
// button), turning the ring into a numbered recording, and Stop.
//
// Arming and the wait for the end of capture are loops in the window's
// thread that keep processing window events, so Stop, Trigger and closing
// the window stay usable. Each arming is a session: Stop, closing the window
// or a newer arming ends the loops of an older one, which then touch nothing.
//
// While the cameras are armed or shown live they are watched (CaptureWatch):
// a camera lost meanwhile is reported at once, and while armed its arming
// ends while the others go on. Every View/Arm sends each head the console's
// settings in full, as a head may have been reset without anybody seeing it.
// The segment table notes each arming, so a console that dies before the
// trigger finds the ring again (ArmingNotes).
#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "AnsweringCameras.h"
#include "CaptureWatch.h"
#include "ImageTriggerController.h"
#include "IndicatorPictures.h"
#include "LiveView.h"

class QTreeWidgetItem;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
struct SegmentRecord;
}  // namespace camera

namespace acquisition {

class AcquisitionController : public QObject {
    Q_OBJECT
  public:
    explicit AcquisitionController(window::MainWindowParts &form);

    void VAButClick();
    void View2Click();
    void Arm1Click();
    void Trigger1Click();
    void TriggerButClick();
    // The acquisition side of Stop.
    void StopButClick();
    void DelayForArmTimer();

    // Auto Run: after connecting, stop any playback and arm.
    void AutoRunArm();
    // A camera row was selected: View/Arm and Trigger become usable, a running
    // live view follows that camera. True when the live view shows it (no
    // snap or recording is to be shown then).
    bool CameraRowSelected(camera::TSonOfLumoCam &cam, QTreeWidgetItem *row);
    // Asks the live view to stop (a camera is deleted or released).
    void StopCaptureThread();
    // The window runs its close sequence: the waits end and nothing is
    // armed or downloaded from the event queue any more.
    void WindowClosing();

    LiveView &Live() { return live_; }
    ImageTriggerController &ImageTrigger() { return imageTrigger_; }

    // The going-live step gives the grabbers this long per attempt to deliver
    // a first frame, and tries this often, before arming is given up.
    static constexpr int kGoingLiveAttemptMs = 1000;
    static constexpr int kGoingLiveAttempts = 2;
    // How often the filling of the rings is counted while armed.
    static constexpr std::int64_t kFillingLookMs = 10;

  private:
    struct Armed {
        std::vector<camera::TSonOfLumoCam *> cams;  // in list order
        camera::TSonOfLumoCam *master = nullptr;
        int allMask = 0;
        int n = 0;                                         // segment size
        int d = 0;                                         // post-trigger count
        std::vector<camera::TSonOfLumoCam *> lostAtStart;  // heads known lost already
        // Set when the image trigger ended the capture: the recording is
        // numbered from the buffer it found.
        std::optional<ImageTriggerController::Ending> imageEnding;
        // Frames captured after the software trigger's press, when its own
        // stop ended the capture; frame 0 is then the buffer of the press.
        std::optional<int> framesAfterSoftTrigger;
        // The camera the image trigger watches.
        camera::TSonOfLumoCam *watched = nullptr;
        // The pre-trigger part of the ring is full.
        bool ready = false;
        // Buffers each armed camera's ring capture is known to have filled,
        // counted until the table says every ring is full.
        struct Filling {
            camera::TSonOfLumoCam *cam = nullptr;
            int previous = 0;
            std::int64_t filled = 0;
        };
        std::vector<Filling> filling;
        std::int64_t fillingLookedMs = 0;
        bool ringsFullNoted = false;
    };

    void enterView();
    void arm();
    bool goLive(int session);
    bool waitForArmDelay(int session);
    void triggered(int session);
    void finishRecording();
    void softTrigger();
    void jumpToTriggerFrame();
    void showRecording();
    void enterPlaybackState();
    // Selects the segment and arms again from the event queue.
    void postReArm(int segmentIndex);
    // Runs the automatic download from the event queue, then re-arms the
    // first segment when "AutoFileInc" is on and nothing was left unsaved.
    void postDownload();
    void failArming(const std::vector<camera::TSonOfLumoCam *> &silent);
    void stopAndRestore();
    // Every camera's head gets the console's settings in full.
    void programInFull(const std::vector<camera::TSonOfLumoCam *> &cams);
    // While armed: looks for cameras lost and notes the rings' filling. False
    // when the arming has ended (every camera lost, or Stop meanwhile).
    bool watchArmed(int session);
    void noteRingsFilling();
    // A camera lost while armed: its arming ends, the others go on. False
    // when the arming has ended.
    bool loseArmedCamera(camera::TSonOfLumoCam *cam, int session);
    void chooseMaster();
    // While viewing: reports cameras lost and programs those back.
    void watchViewing();
    // The selected segments that an ended arming leaves empty, in the table.
    void endArmingNotes();

    bool sessionAlive(int session) const;
    bool keepsUnsavedRecording(const std::vector<camera::TSonOfLumoCam *> &cams);
    void showTriggeredState();
    void setVAButImage(int image);
    void setTrigPicture(TrigPicture picture, bool hint);
    void setPlaybackButtons(bool enabled);
    bool somethingToPlay();
    void enableByName(const char *name, bool enabled);

    bool armedCamera(const camera::TSonOfLumoCam *cam) const;
    // Makes a camera taking part the selected one when the selected camera
    // was left out; its row becomes current without a selection change.
    void selectTakingPart(const std::vector<camera::TSonOfLumoCam *> &takingPart);

    window::MainWindowParts &form_;
    LiveView live_;
    AnsweringCameras answering_;
    ImageTriggerController imageTrigger_;
    Armed armed_;
    CameraWatch watch_;
    QTimer *viewWatch_ = nullptr;
    int session_ = 0;
    bool closing_ = false;
    bool armWaitDone_ = false;
    int armElapsed_ = 0;
    int armTicks_ = 0;
    std::int64_t armStartMs_ = 0;
    int preTriggerTime_ = 1;
    int softTriggerBuffer_ = 0;
    bool triggerShown_ = false;
};

}  // namespace acquisition
