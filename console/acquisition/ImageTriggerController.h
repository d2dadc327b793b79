// The image trigger of the main window: its settings (the "Image Trigger..."
// dialog of the Control menu, or a remote command, both through Apply), the
// region drawn over the live and armed picture, the mark on the trigger
// indicator, and, while the cameras are armed, the watch that compares every
// captured buffer in the region (ImageTriggerWatch).
//
// The arming sequence asks it, in order: PrepareArming (which camera, ring
// and post-trigger count; says when the region cannot be used), StartWatching
// once the pre-trigger part of the ring is full, Poll on every pass of the
// wait for the trigger, and Finish when the capture has ended; Withdraw
// before a software trigger and Abort on Stop.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "ImageTriggerSettings.h"
#include "ImageTriggerWatch.h"

class QLabel;
class QPainter;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace acquisition {

class ImageTriggerController : public QObject {
    Q_OBJECT
  public:
    explicit ImageTriggerController(window::MainWindowParts &form);
    ~ImageTriggerController() override;

    // The settings now in force.
    ImageTriggerSettings Current() const;
    // The one way to change them: checks them against the window of the
    // selected camera (the whole sensor of the 1280 model without a camera;
    // switched off, only that the region is not empty and the ranges),
    // stores and writes them, redraws the region, and while the cameras are
    // armed starts, restarts or stops the watch. The reason when they cannot
    // be used (nothing changes then).
    std::optional<QString> Apply(const ImageTriggerSettings &s);
    // The sensor pixels the selected camera captures (its window).
    tools::PixelRect Window() const;

    // Menu Control, "Image Trigger...": the dialog.
    void ImageTrigger1Click();

    // Arming. The watched camera is the selected one (the picture the region
    // is drawn on) when it is armed, else the master. False when the image
    // trigger is on but its region does not fit that camera's window: the
    // reason is shown and the cameras are armed without it.
    bool PrepareArming(camera::TSonOfLumoCam &watched, const WatchedRing &ring);
    bool ArmedWithImageTrigger() const { return armedWith_; }
    void StartWatching();
    // True once the watch found a change (the window shows the triggered
    // state then). Says once per arming when the watch fell behind.
    bool Poll();
    // The capture has ended: the frames the ring moved on after the detected
    // buffer when the watch ended the capture, and that buffer.
    struct Ending {
        int triggerBuffer = 0;
        int framesAfter = 0;
    };
    std::optional<Ending> Finish();
    // Before a software trigger: false when the watch has found a change
    // already (it ends the capture, the software trigger does nothing).
    bool Withdraw();
    // Stop, closing: the watch ends at once.
    void Abort();

    // Draws the mark of the image trigger on the trigger indicator when the
    // cameras are armed with it (after the indicator's picture changed).
    void MarkIndicator();
    // The notice of the last arming ("" when none), as the status line shows it.
    QString Notice() const;

    // Buffers the watch stays behind the ring before it compares: detection
    // made late on purpose, for tests and measurements.
    void SetHoldBack(int buffers) { holdBack_ = buffers; }
    // How long the watch rests after its first look, as a thread the system
    // does not run for a while, and for how long from its start it rests as
    // long again whenever it has caught up, as a thread a loaded machine
    // runs only now and then: for tests and measurements.
    void SetStall(int ms, int forMs = 0) {
        stallMs_ = ms;
        stallForMs_ = forMs;
    }

    static const QString kFellBehindText;

  private:
    void paintRegion(QPainter &p) const;
    void startWatch();
    void setNotice(const QString &text);

    window::MainWindowParts &form_;
    QLabel *status_ = nullptr;
    std::unique_ptr<ImageTriggerWatch> watch_;
    camera::TSonOfLumoCam *watched_ = nullptr;
    WatchedRing ring_;
    bool armedWith_ = false;  // this arming watches the region
    bool ready_ = false;      // the pre-trigger part is full and nothing has ended yet
    bool behindSaid_ = false;
    int holdBack_ = 0;
    int stallMs_ = 0;
    int stallForMs_ = 0;
};

}  // namespace acquisition
