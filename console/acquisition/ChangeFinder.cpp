#include "ChangeFinder.h"

#include <algorithm>

namespace acquisition {

ChangeFinder::ChangeFinder(const ChangeDetector &detector, int stretch)
    : detector_(detector), stretch_(std::max(1, stretch)) {}

bool ChangeFinder::differs(const std::vector<std::uint8_t> &a, const std::uint8_t *b) const {
    return detector_.Differs(a.data(), b);
}

void ChangeFinder::age(int frames, const std::uint8_t *now) {
    anchorAge_ += frames;
    freshAge_ += frames;
    if (freshAge_ >= stretch_) {
        anchor_.swap(fresh_);
        anchorAge_ = freshAge_;
        fresh_.assign(now, now + detector_.Pixels());
        freshAge_ = 0;
    }
}

void ChangeFinder::restartStretch(const std::uint8_t *from) {
    anchor_.assign(from, from + detector_.Pixels());
    fresh_ = anchor_;
    anchorAge_ = freshAge_ = 0;
}

void ChangeFinder::Begin(const std::uint8_t *reference, const std::uint8_t *earlier) {
    waiting_ = false;
    // The history the ring holds is all there is: it counts as a stretch.
    anchor_.assign(earlier, earlier + detector_.Pixels());
    anchorAge_ = stretch_;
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
    age(1, after);
    if (waiting_ && ++seen_ >= std::max(untilNewest_, stretch_)) {
        // Watched up to the newest buffer of its catch-up and for a stretch.
        waiting_ = false;
        if (!differs(lost_, after))
            return Finding{lostBuffer_, true, buffer};
    }
    return std::nullopt;
}

std::optional<ChangeFinder::Finding> ChangeFinder::wait(const std::uint8_t *oldest,
                                                        int oldestBuffer,
                                                        const std::uint8_t *newest,
                                                        int newestBuffer, int span,
                                                        bool fromNewest) {
    lostBuffer_ = oldestBuffer;
    untilNewest_ = seen_ + span;
    if (untilNewest_ >= stretch_ && !differs(lost_, newest))
        return Finding{oldestBuffer, true, newestBuffer};
    waiting_ = true;
    restartStretch(oldest);
    if (fromNewest) {
        seen_ += span;  // the buffers up to the newest are not compared
        age(span, newest);
    }
    return std::nullopt;
}

ChangeFinder::AfterGap ChangeFinder::AcrossGap(const std::uint8_t *last, int lostFrames,
                                               const std::uint8_t *oldest, int oldestBuffer,
                                               const std::uint8_t *newest, int newestBuffer,
                                               int span) {
    lostFrames = std::max(1, lostFrames);
    AfterGap after;
    after.fromNewest = !detector_.Differs(oldest, newest);
    if (waiting_) {
        // A change waiting from an earlier gap goes on waiting if the region
        // showed it up to the last buffer compared and still shows it at the
        // oldest kept one; the older buffers that showed it are gone.
        waiting_ = false;
        if (!differs(lost_, last) && !differs(lost_, oldest)) {
            seen_ += lostFrames;
            after.found = wait(oldest, oldestBuffer, newest, newestBuffer, span, after.fromNewest);
            return after;
        }
    }
    if (!detector_.Differs(last, oldest)) {
        age(lostFrames, oldest);  // nothing changed across the gap
    } else {
        const bool stillBefore = anchorAge_ >= stretch_ && !differs(anchor_, last);
        restartStretch(oldest);
        if (stillBefore) {
            lost_.assign(oldest, oldest + detector_.Pixels());
            seen_ = 0;
            after.found = wait(oldest, oldestBuffer, newest, newestBuffer, span, after.fromNewest);
            return after;
        }
        // Otherwise the region was changing: slowly, as it seems.
    }
    if (after.fromNewest)
        age(span, newest);
    return after;
}

}  // namespace acquisition
