// The play controls' side of reviewing an opened video. While the camera
// list's selected row is a video, the playback controller hands the play
// buttons, the slider's moves, the marks and the play rate to the video
// reader through this interface instead of acting on the cameras. The video
// reader implements it and gives it to the controller
// (PlaybackController::SetVideoReview); without one, a video row's commands
// change nothing.
#pragma once

#include <cstdint>

namespace playback {

class VideoReview {
  public:
    virtual ~VideoReview() = default;

    // Play forwards or backwards; a second press while playing loops.
    virtual void Play(bool backwards) = 0;
    // Stop the video's own timer.
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
    virtual void StepForwards() = 0;
    virtual void StepBackwards() = 0;
    virtual void Rewind() = 0;
    virtual void ToEnd() = 0;
    // The slider moved to a frame.
    virtual void ChangeFrame(std::int32_t frame) = 0;
    // The marked range changed; the video keeps it.
    virtual void MarksChanged(std::int32_t markIn, std::int32_t markOut) = 0;
    // The play rate's timer interval.
    virtual void SetPlayInterval(int ms) = 0;
};

}  // namespace playback
