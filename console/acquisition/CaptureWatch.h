// Watching the cameras while they are armed or shown live, so that a head
// that is lost (its cable pulled, its power gone) is noticed at once rather
// than at the end of a recording that never comes.
//
// Two signs, each from the hardware's own means:
//  - a board whose ring capture runs moves its last captured buffer every
//    frame; one that stays on the same buffer for several frame periods has
//    stopped delivering frames (CaptureProgress), unless its capture has
//    ended (the trigger input came, also while the ring still filled);
//  - a head answers a select command; one that does not has stopped
//    answering (looked at every kProbeMs).
// A camera found lost stays watched: once its head answers again it is
// reported back, so it can be programmed anew, and is watched by its head
// from then on (its capture, if it had one, ended with the loss).
#pragma once

#include <cstdint>
#include <vector>

namespace camera {
class TSonOfLumoCam;
}

namespace acquisition {

// The captured buffer of one board over time. A board stalls when the buffer
// has not moved for the stall limit. Looks further apart than `lookGapMs`
// prove nothing: over such a gap the ring may have come round to the same
// buffer, so the next look starts counting afresh.
class CaptureProgress {
  public:
    // framePeriodMs: the camera's frame period; ringLength: buffers of the
    // ring it captures into.
    CaptureProgress(double framePeriodMs, int ringLength);

    // The first look, when the capture is known to run.
    void Start(int capturedBuffer, std::int64_t nowMs);
    // One look; true once the buffer has not moved for the stall limit.
    bool Stalled(int capturedBuffer, std::int64_t nowMs);

    // Four frame periods, at least 100 ms (a timer or a scheduler may keep a
    // healthy board's next frame from being seen sooner).
    static std::int64_t StallLimitMs(double framePeriodMs);
    std::int64_t StallLimit() const { return stallLimitMs_; }
    std::int64_t LookGap() const { return lookGapMs_; }

  private:
    std::int64_t stallLimitMs_;
    std::int64_t lookGapMs_;
    int buffer_ = 0;
    std::int64_t movedMs_ = 0;
    std::int64_t lookedMs_ = 0;
};

class CameraWatch {
  public:
    static constexpr std::int64_t kProbeMs = 250;
    // Captures are looked at no more often than this.
    static constexpr std::int64_t kLookMs = 20;

    // What one look found.
    struct Findings {
        std::vector<camera::TSonOfLumoCam *> lost;       // newly lost
        std::vector<camera::TSonOfLumoCam *> answering;  // lost ones that answer again
    };

    // Starts watching: capturing cameras by their ring capture and their
    // head, the others (the live view's, whose snaps report themselves) by
    // their head only. ringLength: the buffers of the segment each captures
    // into (same order as cams; unused when not capturing).
    void Begin(const std::vector<camera::TSonOfLumoCam *> &cams, const std::vector<int> &ringLength,
               bool capturing, std::int64_t nowMs);
    // Stops watching every camera.
    void Clear();
    // Stops watching one camera (its arming ended some other way).
    void Forget(const camera::TSonOfLumoCam *cam);
    bool Watching() const { return !cams_.empty(); }

    // Looks at the cameras whose time has come. A camera already known lost
    // (a failed exchange, no board) counts as lost from the start.
    Findings Look(std::int64_t nowMs);

  private:
    struct Watched {
        camera::TSonOfLumoCam *cam = nullptr;
        bool capturing = false;
        CaptureProgress progress{1, 1};
        bool lost = false;
        std::int64_t probedMs = 0;
        std::int64_t lookedMs = 0;
    };

    std::vector<Watched> cams_;
};

}  // namespace acquisition
