/*
 * Notices lost camera heads while arming or live viewing. Begin builds one Watched entry per
 * camera, and each Look, driven by the caller's millisecond clock, reads a capturing board's
 * captured buffer through CaptureProgress at most every kLookMs and probes each head at most every
 * kProbeMs. A stall on a board that is no longer live only ends that capture watch; any other
 * stall, a negative buffer or an unanswered probe marks the camera lost and reports it once. Lost
 * cameras are then only probed, and one whose board and head answer is reported back.
 */
#include "CaptureWatch.h"

#include <lumopci.h>

#include <algorithm>
#include <cmath>

#include "camera/TarvoClass.h"

namespace acquisition {

namespace {

constexpr std::int64_t kShortestStallMs = 100;
constexpr int kStallFrames = 4;

}  // namespace

CaptureProgress::CaptureProgress(double framePeriodMs, int ringLength)
    : stallLimitMs_(StallLimitMs(framePeriodMs)),
      lookGapMs_(static_cast<std::int64_t>(
          std::floor(std::max(0.0, framePeriodMs) * std::max(ringLength, 0) / 2.0))) {}

std::int64_t CaptureProgress::StallLimitMs(double framePeriodMs) {
    // At 500 fps (period 2 ms) four periods are 8 ms, so the 100 ms floor applies; at 10 fps the
    // limit is 400 ms.
    const double frames = std::ceil(std::max(0.0, framePeriodMs) * kStallFrames);
    return std::max<std::int64_t>(kShortestStallMs, static_cast<std::int64_t>(frames));
}

void CaptureProgress::Start(int capturedBuffer, std::int64_t nowMs) {
    buffer_ = capturedBuffer;
    movedMs_ = lookedMs_ = nowMs;
}

bool CaptureProgress::Stalled(int capturedBuffer, std::int64_t nowMs) {
    // A buffer that moved restarts both clocks and is never a stall.
    if (capturedBuffer != buffer_) {
        buffer_ = capturedBuffer;
        movedMs_ = lookedMs_ = nowMs;
        return false;
    }
    if (nowMs - lookedMs_ > lookGapMs_) {
        // The ring may have come round to the same buffer since the last look.
        movedMs_ = lookedMs_ = nowMs;
        return false;
    }
    lookedMs_ = nowMs;
    // Time since the last move builds toward the limit only while consecutive looks each fall
    // within the gap.
    return nowMs - movedMs_ >= stallLimitMs_;
}

void CameraWatch::Begin(const std::vector<camera::TSonOfLumoCam *> &cams,
                        const std::vector<int> &ringLength, bool capturing, std::int64_t nowMs) {
    cams_.clear();
    for (std::size_t i = 0; i < cams.size(); ++i) {
        camera::TSonOfLumoCam *cam = cams[i];
        Watched w;
        w.cam = cam;
        w.capturing = capturing;
        // A camera without a positive frame rate is timed as if it ran at 1 fps.
        const double period = cam->FrameRate > 0 ? 1000.0 / cam->FrameRate : 1000.0;
        w.progress = CaptureProgress(period, i < ringLength.size() ? ringLength[i] : 0);
        if (capturing)
            w.progress.Start(pxd_capturedBuffer(cam->UnitMask()), nowMs);
        // A camera that is not Working at Begin starts lost, so Look only probes it.
        w.lost = cam->Health != camera::DeviceState::Working;
        w.probedMs = w.lookedMs = nowMs;
        cams_.push_back(w);
    }
}

void CameraWatch::Clear() {
    cams_.clear();
}

void CameraWatch::Forget(const camera::TSonOfLumoCam *cam) {
    std::erase_if(cams_, [cam](const Watched &w) { return w.cam == cam; });
}

CameraWatch::Findings CameraWatch::Look(std::int64_t nowMs) {
    Findings found;
    for (Watched &w : cams_) {
        camera::TSonOfLumoCam &cam = *w.cam;
        if (w.lost) {
            // A lost camera counts as answering only when its board is present and its head
            // answers.
            if (nowMs - w.probedMs < kProbeMs)
                continue;
            w.probedMs = nowMs;
            if (cam.BoardPresent() && cam.HeadAnswers()) {
                w.lost = false;
                found.answering.push_back(w.cam);
            }
            continue;
        }
        bool lost = false;
        if (w.capturing && nowMs - w.lookedMs >= kLookMs) {
            w.lookedMs = nowMs;
            const int buffer = pxd_capturedBuffer(cam.UnitMask());
            // A negative captured buffer counts as a stall at once.
            const bool stalled = buffer < 0 || w.progress.Stalled(buffer, nowMs);
            // A capture the trigger input ended (while the ring still filled,
            // too) stays on its last buffer as well: the board stopped by
            // itself, its head was not lost (the probes still ask it).
            if (stalled && buffer >= 0 && pxd_goneLive(cam.UnitMask(), 0) == 0)
                w.capturing = false;
            else
                lost = stalled;
        }
        if (!lost && nowMs - w.probedMs >= kProbeMs) {
            w.probedMs = nowMs;
            lost = !cam.HeadAnswers();
        }
        if (lost) {
            w.lost = true;
            // Losing a camera also ends its capture watch, so once it answers again it is watched
            // by its head only.
            w.capturing = false;
            found.lost.push_back(w.cam);
        }
    }
    return found;
}

}  // namespace acquisition
