#include "ChangeFinder.h"

#include <algorithm>

namespace acquisition {

ChangeFinder::ChangeFinder(const ChangeDetector &detector, int stretch)
    : detector_(detector), stretch_(std::max(1, stretch)) {}

bool ChangeFinder::differs(const std::vector<std::uint8_t> &a, const std::uint8_t *b) const {
    return detector_.Differs(a.data(), b);
}

void ChangeFinder::restartStretch(const std::uint8_t *from) {
    anchor_.assign(from, from + detector_.Pixels());
    fresh_ = anchor_;
    freshAge_ = 0;
}

void ChangeFinder::Begin(const std::uint8_t *reference, const std::uint8_t *earlier) {
    waiting_ = false;
    anchor_.assign(earlier, earlier + detector_.Pixels());
    fresh_.assign(reference, reference + detector_.Pixels());
    freshAge_ = 0;
}

std::optional<ChangeFinder::Finding> ChangeFinder::Next(const std::uint8_t *before,
                                                        const std::uint8_t *after, int buffer,
                                                        int previousBuffer) {
    if (detector_.Differs(before, after)) {
        // The end of a change whose start was lost, after the region held
        // still since the oldest kept buffer: that change is the one found.
        if (waiting_ && !differs(lost_, before))
            return Finding{lostBuffer_, true, previousBuffer};
        return Finding{buffer, false, buffer};
    }
    if (waiting_ && --toNewest_ <= 0)
        waiting_ = false;  // no step up to the newest: the ring was changing slowly
    if (++freshAge_ >= stretch_) {
        anchor_.swap(fresh_);
        fresh_.assign(after, after + detector_.Pixels());
        freshAge_ = 0;
    }
    return std::nullopt;
}

std::optional<ChangeFinder::Finding> ChangeFinder::AcrossGap(const std::uint8_t *last,
                                                             const std::uint8_t *oldest,
                                                             int oldestBuffer,
                                                             const std::uint8_t *newest,
                                                             int newestBuffer, int span) {
    if (waiting_) {
        // A change waiting from an earlier gap goes on waiting if the region
        // showed it up to the last buffer compared and still shows it at the
        // oldest kept one; the older buffers that showed it are gone.
        waiting_ = false;
        if (!differs(lost_, last) && !differs(lost_, oldest)) {
            restartStretch(oldest);
            if (!differs(lost_, newest))
                return Finding{oldestBuffer, true, newestBuffer};
            waiting_ = true;
            lostBuffer_ = oldestBuffer;
            toNewest_ = span;
            return std::nullopt;
        }
    }
    const bool stillBefore = !differs(anchor_, last);
    restartStretch(oldest);
    if (!detector_.Differs(last, oldest) || !stillBefore)
        return std::nullopt;  // nothing changed across the gap, or only slowly
    if (!detector_.Differs(oldest, newest))
        return Finding{oldestBuffer, true, newestBuffer};
    waiting_ = true;
    lost_.assign(oldest, oldest + detector_.Pixels());
    lostBuffer_ = oldestBuffer;
    toNewest_ = span;
    return std::nullopt;
}

}  // namespace acquisition
