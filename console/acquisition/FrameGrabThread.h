// The live view: one background thread that snaps the newest frame of a
// board (or, while armed, follows the ring capture), renders it into the
// picture of the main view or of the full-screen view with an optional
// centre cross-hair, and reports a buffer-status line.
//
// The thread touches only the grabber and the pictures it renders into. A
// picture is a LiveCanvas shared with the window: the thread renders and
// draws into a picture of its own and hands it over under the canvas's lock,
// which is held only for that swap and while the window takes the picture.
// Everything else reaches the window as queued signals, so the thread never
// waits for the window and the window never waits for a render.
//
// Pace. The thread renders the next picture only once the window has taken
// the last one (the canvas's shownPending is clear again) and no more often
// than a screen shows pictures: a picture the screen never shows would only
// take the processor from the capture, the image trigger and the window.
#pragma once

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <memory>

namespace acquisition {

// The latest buffer-status line, taken by the window when it gets to it.
struct StatusMailbox {
    QMutex lock;
    QString text;
    std::atomic<bool> pending{false};
};

// A picture the live view renders into.
struct LiveCanvas {
    QMutex lock;  // held to hand a picture over and while the window takes it
    QImage image;
    std::atomic<bool> shownPending{false};  // a frame waits for the window; the
                                            // window clears it when it takes it
};

class TFrameGrabThread : public QThread {
    Q_OBJECT
  public:
    // Builds the thread without starting it: the caller connects the signals
    // below, then calls start(). A signal emitted before anyone listens would
    // be lost, and the thread would wait for ever for the window to take a
    // picture it was never told of. view / fullScreen: the canvases of the
    // main and full-screen views (either may be absent); mode 2 (arm) clears
    // "snap each frame"; status: where the buffer-status line goes (may be
    // absent).
    static TFrameGrabThread *Create(std::shared_ptr<LiveCanvas> view, int snapBuffer,
                                    bool crossHair, int boardNumber, int mode,
                                    std::shared_ptr<StatusMailbox> status, int height, int width,
                                    bool drawToFullScreen, std::shared_ptr<LiveCanvas> fullScreen);

    // Fields the window changes while the thread runs; read afresh by every
    // grab step.
    void SetSize(int width, int height);
    void SetBoardNumber(int board) { board_ = board; }
    void SetCrossHair(bool on) { crossHair_ = on; }
    void SetCrossHairColour(const QColor &c) { crossHairColour_ = c.rgb(); }
    void SetDrawToFullScreen(bool on) { drawToFullScreen_ = on; }

    // Asks the loop to end after the grab step in progress; the thread then
    // deletes itself from the window's thread.
    void Terminate() { requestInterruption(); }

    int BoardNumber() const { return board_; }
    bool SnapsEachFrame() const { return snapEachFrame_; }
    int SnapBuffer() const { return snapBuffer_; }
    // Grab steps done so far (for measurements).
    quint64 Steps() const { return steps_; }

    // One grab step (the thread body runs it until terminated, at the pace
    // above).
    void GrabStep();
    // The shortest time between two grab steps of the running thread.
    static constexpr int kShortestStepMs = 16;

  signals:
    // A frame was rendered into the view's (or the full-screen view's) canvas.
    void viewFrameReady();
    void fullScreenFrameReady();
    void statusReady();
    // A snap failed or worked again after failing, on the board named.
    void snapOutcome(int boardNumber, bool worked);

  protected:
    void run() override;

  private:
    TFrameGrabThread(std::shared_ptr<LiveCanvas> view, std::shared_ptr<LiveCanvas> fullScreen,
                     std::shared_ptr<StatusMailbox> status, int snapBuffer, bool snapEachFrame);
    void renderInto(LiveCanvas &canvas, QImage &work, int unit, int buffer, int width, int height,
                    QRgb crossHairColour, bool crossHair);
    // The window has not yet taken the picture the next step would replace.
    bool windowBehind() const;

    const std::shared_ptr<LiveCanvas> view_;
    const std::shared_ptr<LiveCanvas> fullScreen_;
    const int snapBuffer_;
    const bool snapEachFrame_;
    const std::shared_ptr<StatusMailbox> status_;
    std::atomic<int> board_{1};
    std::atomic<quint64> size_{0};  // width in the high half, height in the low
    std::atomic<bool> crossHair_{false};
    std::atomic<QRgb> crossHairColour_{0xffff0000};
    std::atomic<bool> drawToFullScreen_{false};
    std::atomic<bool> busy_{false};
    std::atomic<quint64> steps_{0};
    // The pictures the thread renders into; each swaps places with its
    // canvas's picture when it is done.
    QImage viewWork_, fullScreenWork_;
    bool lastSnapWorked_ = true;
    int lastSnapBoard_ = 0;
};

}  // namespace acquisition
