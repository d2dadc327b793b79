// Playback of a recording on the main window: hosts the frame slider Cadra1
// and reacts to its events, steps and jumps through the recorded frames,
// plays them forwards or backwards at the chosen rate (looping after a
// second press), keeps the marked range, and handles the window's keyboard
// commands and the full-screen window. Every change of the current frame
// reaches the picture through the slider: setting its CurrentFrame fires its
// frame change, which shows the frame.
//
// While the selected list row is an opened video, the same controls drive
// the video through VideoReview instead.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PlaybackPictures.h"
#include "playback/LockedPace.h"

class QKeyEvent;
class QTreeWidgetItem;

namespace window {
class MainWindowParts;
}
namespace camera {
class TSonOfLumoCam;
}

namespace playback {

class FrameSlider;
class SliderHost;
class VideoReview;

class PlaybackController : public QObject {
    Q_OBJECT
  public:
    // Creates the slider from the class registered in the settings store;
    // when it cannot be created the operator is told why and the controls
    // that need it stay disabled.
    explicit PlaybackController(window::MainWindowParts &form);
    ~PlaybackController() override;

    // The play buttons.
    void RewindBtnClick();
    void StepBButClick();
    void PlayBackButClick();
    // The playback side of Stop; the acquisition side is the acquisition's.
    void StopButClick();
    void PlayButClick();
    void StepFButClick();
    void EndButClick();

    // The marks.
    void MarkinbutClick();
    void MarkoutbutClick();
    void MarkinEditClick();
    void MarkouteditClick();
    void MarkinEditKeyDown(int key);
    void MarkouteditKeyDown(int key);

    void PlayratespinChange();
    void SkipFramesCheckClick();
    void PlaytimerTimer();

    // The slider's events.
    void Cadra1ChangeFrame(std::int32_t frame);
    void Cadra1ChangeSubBegFrame(std::int32_t frame);
    void Cadra1ChangeSubEndFrame(std::int32_t frame);

    // Shows the selected segment of the camera in the slot on the slider
    // (its range, marks, trigger and frame rate) without showing a frame;
    // the camera is put at its start frame. For the end of a recording, a
    // connection, another segment and a raw file loaded into the memory.
    void LoadSliderFromSegment(int slot);

    // The window's key handling (it sees every key first); true when the key
    // was a command. `receiver`: the control the key is for (the focused
    // one when null); a control taking text keeps its typing keys.
    bool FormKeyDown(QKeyEvent *event, QWidget *receiver = nullptr);
    // Alt+Enter: the full-screen window with the current camera's picture.
    void OpenFullScreen();

    bool Playing() const;
    bool Looping() const { return loop_; }
    bool Backwards() const { return backwards_; }
    int Step() const { return step_; }
    bool Locked() const { return lock_; }
    FrameSlider *Slider() const { return slider_.get(); }

    // The video reader's side of the controls; null: none.
    void SetVideoReview(VideoReview *video) { video_ = video; }
    // The monotonic clock the lock measures ticks with, in milliseconds.
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void hostSlider();
    void wireControls();
    void play(bool backwards);
    void endPlaying();
    void jumpTo(std::int64_t frame, const char *logText);
    // Every camera row and the slider to the frame; the slider shows it.
    void moveTo(std::int64_t frame);
    void markAll();
    // Mark in (start) or mark out, from the typed text or the current frame.
    void setMark(bool start, bool typed);
    void showIndicator(PlayIndicator which);
    void showFileSize(const camera::TSonOfLumoCam &cam);
    void fullScreenSaveAs();
    bool videoReview() const;
    bool runCommand(int command);
    // The cameras of the "Tarvo" rows (all, or the focused one), in list
    // order, up to the first one missing or not connected; `complete` says
    // whether every row had its camera.
    std::vector<camera::TSonOfLumoCam *> rowCameras(bool allRows, bool &complete) const;

    window::MainWindowParts &form_;
    std::unique_ptr<FrameSlider> slider_;
    QPointer<SliderHost> host_;
    VideoReview *video_ = nullptr;
    std::function<std::int64_t()> clock_;
    bool backwards_ = false;
    bool loop_ = false;
    int step_ = 1;
    bool lock_ = false;
    LockedPace pace_;  // the step of each tick while lock_ is on
    bool loading_ = false;
    bool batch_ = false;
    bool markInTyped_ = false;
    bool markOutTyped_ = false;
    bool fullScreenHooked_ = false;
};

}  // namespace playback
