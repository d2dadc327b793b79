/*
 * Keeps the slider's user-frame state and mirrors it onto the attached trackbar, turning frames
 * into positions by subtracting the coordinate offset. setFrameRange drives the rest: it sets the
 * trackbar range, then re-clamps the current frame, re-places the trigger and pulls the sub-range
 * back inside before applying it. Event marks and blocks replace each other: setting plain marks
 * empties the blocks, and setting blocks empties the marks.
 */
#include "model/FrameSliderModel.h"

#include <algorithm>

#include "common/TextNumbers.h"

namespace cadra {

namespace {

// Differences of user frames and offsets can leave 32 bits at the extremes;
// they saturate rather than wrap.
std::int32_t minus(std::int32_t a, std::int32_t b) {
    return SaturateInt32(static_cast<long long>(a) - b);
}
std::int32_t plus(std::int32_t a, std::int32_t b) {
    return SaturateInt32(static_cast<long long>(a) + b);
}

}  // namespace

void FrameSliderModel::repaint() {
    if (window_)
        window_->refresh();
}

void FrameSliderModel::setCurrentFrame(std::int32_t frame) {
    // Min before max: if the end lies below the begin, the begin wins.
    currentFrame_ = std::max(std::min(frame, rangeEnd_), rangeBegin_);
    if (window_) {
        window_->trackbar().setPos(minus(currentFrame_, coordinateOffset_));
        window_->refresh();
    }
}

std::int32_t FrameSliderModel::positionAsFrame() const {
    if (!window_)
        return currentFrame_;
    return plus(window_->trackbar().pos, coordinateOffset_);
}

void FrameSliderModel::setFrameRange(std::int32_t begin, std::int32_t end) {
    // Example: range -50..100 gives offset -50 and trackbar 0..150, so frame 10 sits at position
    // 60.
    coordinateOffset_ = begin < 0 ? begin : 0;
    std::int32_t lower = begin;
    std::int32_t upper = std::max(begin, end);
    if (lower < 0) {
        upper = minus(upper, lower);
        lower = 0;
    }
    if (window_) {
        window_->trackbar().setRangeMin(lower);
        window_->trackbar().setRangeMax(upper);
        window_->refresh();
    }
    rangeBegin_ = begin;
    rangeEnd_ = end;
    setCurrentFrame(currentFrame_);
    setTrigger(triggerFrame_);
    // A sub-range end outside the new range falls back to the range end, and a begin outside falls
    // back to the range begin.
    if (rangeEnd_ < subEnd_ || subEnd_ < rangeBegin_)
        subEnd_ = rangeEnd_;
    if (subBegin_ < rangeBegin_ || rangeEnd_ < subBegin_)
        subBegin_ = rangeBegin_;
    applySubRange(subBegin_, subEnd_);
}

bool FrameSliderModel::applySubRange(std::int32_t begin, std::int32_t end) {
    if (end > rangeEnd_ || begin < rangeBegin_)
        return false;
    subBegin_ = begin;
    subEnd_ = end;
    trackbarSubBegin_ = minus(begin, coordinateOffset_);
    trackbarSubEnd_ = minus(end, coordinateOffset_);
    if (window_) {
        TrackbarState &tb = window_->trackbar();
        tb.setSelection(trackbarSubBegin_, trackbarSubEnd_);
        // Setting the range again repaints the selection.
        tb.setRangeMax(tb.max);
        window_->refresh();
    }
    return true;
}

bool FrameSliderModel::setTrigger(std::int32_t frame) {
    triggerFrame_ = frame;
    const std::int32_t t = minus(frame, coordinateOffset_);
    if (window_) {
        const TrackbarState &tb = window_->trackbar();
        // Outside the trackbar the trigger is hidden, though its frame is kept for the next range
        // change.
        if (t < tb.min || t > tb.max) {
            triggerShown_ = false;
            window_->refresh();
            return false;
        }
        triggerShown_ = true;
        // Type-2 blocks draw one trigger per block instead. A type left over
        // from blocks that are gone no longer stops the plain trigger mark.
        if (blocks_.type() != 2 || !blockMode())
            triggerPosition_ = t;
        window_->refresh();
        return true;
    }
    // Without a window the trigger is accepted only inside the stored sub-range in trackbar
    // positions.
    if (t >= trackbarSubBegin_ && t <= trackbarSubEnd_) {
        triggerPosition_ = t;
        return true;
    }
    triggerShown_ = false;
    return false;
}

void FrameSliderModel::setRangeOffset(std::int32_t offset) {
    rangeOffset = offset;
    setFrameRange(rangeBegin_, rangeEnd_);
    applySubRange(subBegin_, subEnd_);
    // Each call moves the trigger by the offset again.
    setTrigger(minus(triggerFrame_, offset));
    setCurrentFrame(currentFrame_);
}

bool FrameSliderModel::setEventFrameList(const std::string &text) {
    blocks_.clear();
    events_ = ParsePlainEventList(text);
    // Marks are drawn only when at least one piece was read; an empty text turns them off.
    eventMarksEnabled_ = !events_.empty();
    repaint();
    return eventMarksEnabled_;
}

void FrameSliderModel::setEventFrameList2(const std::string &text) {
    // The blocks and the marks-enabled flag are left as they are.
    events_ = ParseBlockEventList(text);
    repaint();
}

void FrameSliderModel::setBlockInfo(std::int16_t type, const std::string &text) {
    events_.clear();
    blocks_.setType(type);
    // Empty text stores only the type: the old blocks stay and nothing repaints.
    if (text.empty())
        return;
    ParseBlockInfo(text, blocks_);
    eventMarksEnabled_ = !blocks_.empty();
    repaint();
}

void FrameSliderModel::setTrackbarSubRange(std::int32_t begin, std::int32_t end) {
    trackbarSubBegin_ = begin;
    trackbarSubEnd_ = end;
    if (window_)
        window_->trackbar().setSelection(begin, end);
}

void FrameSliderModel::storeSubRangeFromTrackbar() {
    // The dragged positions become user frames again by adding the offset back.
    subBegin_ = plus(trackbarSubBegin_, coordinateOffset_);
    subEnd_ = plus(trackbarSubEnd_, coordinateOffset_);
}

}  // namespace cadra
