// How long a request may take from its arrival to its reply. A request
// that is not done by then is answered with an error naming what the
// console was still at, and the console takes requests again (a save still
// running then is cancelled). The limits are generous for the work asked:
// they are there so no request is left without an answer, not to hurry the
// console.
#pragma once

#include <QtGlobal>
#include <cstdint>

#include "RemoteRequest.h"

namespace remote {

// What a limit depends on, as the console knows it when the request comes.
struct LimitFacts {
    double preTriggerSeconds = 0;   // arm: the ring's part before the trigger, at the settings
    double postTriggerSeconds = 0;  // trigger while armed: the frames recorded after it
    std::int64_t saveFrames = 0;    // save: the frames (a raw save: the buffers) written
    std::int64_t trackWork = 0;     // track run: the point-frames it may follow
};

// The limit in milliseconds; 0 for requests answered at once (status,
// segments) and for wait, which has its own SECONDS.
qint64 TimeLimitMs(const Request &request, const LimitFacts &facts);

}  // namespace remote
