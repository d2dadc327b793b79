// "Track": every point followed frame by frame from where its track ends
// towards the last frame of the range, then back towards the first. The
// frames are taken in order and every point due at a frame is tracked on
// it before the next frame, so a source that reads whole frames (a video)
// reads each once. Cancelling keeps what was tracked; a later run goes on
// from there.
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "PointStep.h"

namespace tracking {

// Asked after every frame with the frames done and to do; false cancels.
using RunProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

struct PointRun {
    int Number = 0;
    std::int64_t FramesTracked = 0;  // frames added by this run
};

struct RunReport {
    bool Cancelled = false;
    std::vector<PointRun> Points;  // in the order of the points
    QStringList Losses;            // "P3 lost at frame 412 (match 0.41)", in the order they came
    QStringList ReadErrors;        // frames that could not be read
};

// Frames the run would track: to `to` forwards and to `from` backwards.
std::int64_t FramesToTrack(const std::vector<TrackPoint> &points, std::int32_t from,
                           std::int32_t to);

RunReport RunTracking(std::vector<TrackPoint> &points, PictureSource &source, std::int32_t from,
                      std::int32_t to, const StepSettings &settings, const RunProgress &progress);

}  // namespace tracking
