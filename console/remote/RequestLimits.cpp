#include "RequestLimits.h"

#include <algorithm>
#include <cmath>

namespace remote {

namespace {

constexpr qint64 kSecond = 1000;

qint64 ms(double seconds) {
    return static_cast<qint64>(std::ceil(std::max(0.0, seconds) * kSecond));
}

}  // namespace

qint64 TimeLimitMs(const Request &r, const LimitFacts &facts) {
    switch (r.command) {
        case Command::Status:
        case Command::Segments:
        case Command::Wait:
            return 0;
        case Command::Select:
        case Command::Frame:
            return 30 * kSecond;
        case Command::View:
        case Command::Stop:
        case Command::Set:
        case Command::Quit:
            return 60 * kSecond;
        case Command::Arm:
            // Going live twice, the ring's part before the trigger, the
            // checks of the heads.
            return 60 * kSecond + 3 * ms(facts.preTriggerSeconds);
        case Command::Trigger:
            return 30 * kSecond + 3 * ms(facts.postTriggerSeconds);
        case Command::Connect:
        case Command::Recover:
            return 120 * kSecond;
        case Command::Save:
            // A frame takes some milliseconds; a second each is ample.
            return 60 * kSecond + std::max<std::int64_t>(0, facts.saveFrames) * kSecond;
        case Command::Track:
            // A point follows a frame in well under a millisecond; 10 ms is ample.
            return 60 * kSecond + std::max<std::int64_t>(0, facts.trackWork) * 10;
    }
    return 60 * kSecond;
}

}  // namespace remote
