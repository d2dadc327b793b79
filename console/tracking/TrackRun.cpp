/*
 * Runs Track over a frame range. FramesToTrack sums, over both sides of every point, the frames
 * from each side's next frame to its end of the range; this sum is the progress total. RunTracking
 * makes a forward pass and then a backward one. Each pass starts at the earliest (or latest) frame
 * any side is due at and walks the range one frame at a time, stepping every point whose next
 * frame is that frame and recording frames tracked, losses and read errors.
 */
#include "TrackRun.h"

#include <algorithm>
#include <limits>

namespace tracking {

namespace {

// Frames one side has still to go to its end of the range.
std::int64_t framesLeft(const TrackPoint &p, Direction d, std::int32_t from, std::int32_t to) {
    const std::optional<std::int32_t> next = NextFrame(p, d);
    if (!next)
        return 0;
    // Counts inclusively: a next frame of 90 going forwards with to = 100 leaves 11, and a next
    // frame past the end leaves 0.
    return d == Direction::Forward ? std::max<std::int64_t>(0, std::int64_t{to} - *next + 1)
                                   : std::max<std::int64_t>(0, std::int64_t{*next} - from + 1);
}

}  // namespace

std::int64_t FramesToTrack(const std::vector<TrackPoint> &points, std::int32_t from,
                           std::int32_t to) {
    std::int64_t n = 0;
    for (const TrackPoint &p : points)
        n += framesLeft(p, Direction::Forward, from, to) +
             framesLeft(p, Direction::Backward, from, to);
    return n;
}

RunReport RunTracking(std::vector<TrackPoint> &points, PictureSource &source, std::int32_t from,
                      std::int32_t to, const StepSettings &settings, const RunProgress &progress) {
    RunReport report;
    for (const TrackPoint &p : points)
        report.Points.push_back({p.Number, 0});
    const std::int64_t total = FramesToTrack(points, from, to);
    std::int64_t done = 0;

    for (const Direction d : {Direction::Forward, Direction::Backward}) {
        const bool forward = d == Direction::Forward;
        // The frame the earliest side is due at, then on frame by frame.
        std::int64_t frame = forward ? std::numeric_limits<std::int64_t>::max()
                                     : std::numeric_limits<std::int64_t>::min();
        for (const TrackPoint &p : points)
            if (framesLeft(p, d, from, to) > 0)
                frame = forward ? std::min<std::int64_t>(frame, *NextFrame(p, d))
                                : std::max<std::int64_t>(frame, *NextFrame(p, d));
        const std::int64_t end = forward ? to : from;
        for (; forward ? frame <= end : frame >= end; frame += forward ? 1 : -1) {
            bool any = false;
            for (std::size_t i = 0; i < points.size(); ++i) {
                TrackPoint &p = points[i];
                const std::optional<std::int32_t> next = NextFrame(p, d);
                if (!next || *next != frame)
                    continue;
                any = true;
                // Taken before the step. On a loss, all of the side's remaining frames (11 in the
                // example above) are counted as done, so the bar still reaches total.
                const std::int64_t left = framesLeft(p, d, from, to);
                QString error;
                if (TrackStep(p, d, *next, source, settings, error) == StepOutcome::Tracked) {
                    ++report.Points[i].FramesTracked;
                    ++done;
                } else {
                    report.Losses << LossText(p, *p.Side(d).Loss);
                    if (!error.isEmpty())
                        report.ReadErrors << error;
                    done += left;  // what the side would still have tracked is done with
                }
            }
            // The callback is asked only after frames where some point was stepped. On cancel the
            // report returns at once, and a cancel during the forward pass skips the backward
            // pass.
            if (any && progress && !progress(std::min(done, total), total)) {
                report.Cancelled = true;
                return report;
            }
        }
    }
    return report;
}

}  // namespace tracking
