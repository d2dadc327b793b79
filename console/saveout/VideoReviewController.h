// Review of opened videos on the main window: the open command (button
// "Open Video" and the File menu's "Open Video"), the video rows of the
// camera list, the window's video mode while such a row is selected, the
// video's own playback timer AVIPlayback, and the play controls' side that
// the playback controller hands over (VideoReview).
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "playback/VideoReview.h"

class QTimer;

namespace window {
class MainWindowParts;
}
namespace playback {
class FrameSlider;
}

namespace saveout {

class TAVIinfo;

class VideoReviewController : public QObject, public playback::VideoReview {
    Q_OBJECT
  public:
    explicit VideoReviewController(window::MainWindowParts &form);
    ~VideoReviewController() override;

    // The slider the video drives; set by the shell once it is hosted.
    void SetSlider(std::function<playback::FrameSlider *()> slider) { slider_ = std::move(slider); }

    // Asks for a file and opens it (a ".BIN" file is loaded into a camera).
    void OpenVideo();
    // Opens a chosen file; the filter entry (1-based) is remembered.
    void OpenChosenFile(const QString &path, int filterEntry);
    // The AVIPlayback tick.
    void AVIPlaybackTimer();

    // The table of opened videos; it only grows.
    const std::vector<std::unique_ptr<TAVIinfo>> &VideoList() const { return videos_; }
    // The entry of the selected row, or null when a camera row is selected.
    TAVIinfo *SelectedVideo() const;
    QTimer *PlaybackTimer() const { return timer_; }

    // The monotonic clock the lock measures ticks with, in milliseconds.
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    // playback::VideoReview
    void Play(bool backwards) override;
    void Stop() override;
    bool Playing() const override;
    void StepForwards() override;
    void StepBackwards() override;
    void Rewind() override;
    void ToEnd() override;
    void ChangeFrame(std::int32_t frame) override;
    void MarksChanged(std::int32_t markIn, std::int32_t markOut) override;
    void SetPlayInterval(int ms) override;

  private:
    void rowSelected();
    void enterVideoMode();
    void leaveVideoMode();
    void fitZoom(const TAVIinfo &video);
    void loadSlider(TAVIinfo &video);
    void showCurrent(TAVIinfo &video);
    void afterMove(TAVIinfo &video);
    void stopTimer();

    window::MainWindowParts &form_;
    QTimer *timer_ = nullptr;
    std::vector<std::unique_ptr<TAVIinfo>> videos_;
    std::function<playback::FrameSlider *()> slider_;
    std::function<std::int64_t()> clock_;
    bool backwards_ = false;
    bool loop_ = false;
    bool tick_ = false;  // a tick (or the window's own slider move) is running
    bool videoMode_ = false;
};

}  // namespace saveout
