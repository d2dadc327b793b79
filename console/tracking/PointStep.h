// One frame of a point's track: where the point is on the next frame of one
// side. The position is predicted from the last two (constant velocity);
// the template is matched in the search box around the prediction (the
// part inside the picture) and the best place taken to a fraction of a
// pixel. A match below RenewBelow is kept and the template is taken again
// there (so a turning or deforming object is followed); a match below
// LostBelow, a best place on the search box's edge, or a template that no
// longer fits inside the picture ends the side there.
#pragma once

#include <cstdint>

#include "PictureSource.h"
#include "TrackPoint.h"

namespace tracking {

struct StepSettings {
    double RenewBelow = 0.85;
    double LostBelow = 0.5;
};

enum class StepOutcome { Tracked, Lost };

// The next frame of the side: one past its last tracked frame, or none
// (nothing to do) when the side is lost.
std::optional<std::int32_t> NextFrame(const TrackPoint &point, Direction d);

// Tracks the side of the point onto frame (its next frame): adds the sample,
// or records the loss. A frame that cannot be read ends the side too, with
// the reason in error.
StepOutcome TrackStep(TrackPoint &point, Direction d, std::int32_t frame, PictureSource &source,
                      const StepSettings &settings, QString &error);

}  // namespace tracking
