// Sends a timing plan to a head, group by group.
#pragma once

#include "HeadProtocol.h"
#include "TimingRegisters.h"

namespace camera {

// Writes every group of the plan: pauses where the group asks for them, lets
// window events run after each group, and on a failed group shows its error
// (only with dbon) and reconfigures the serial port when the group says so.
// A failed group that aborts ends the update at once. Notices are shown
// (only with dbon) before their group. Returns 0 when every group was
// written, -1 otherwise.
int WriteTimingPlan(HeadProtocol &head, const TimingPlan &plan, bool dbon);

}  // namespace camera
