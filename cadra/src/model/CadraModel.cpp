/*
 * Turns the host's property and method calls into changes on the frame slider, and trackbar
 * notifications into the ChangeFrame, ChangeSubBegFrame and ChangeSubEndFrame events. Scroll
 * handling paces itself with the Clock: thumb drags inside the sampling time go unreported, other
 * steps wait out the rest of it, and small moves are reported only once a page's worth has built
 * up. The setters keep the last reported sub-range in step, so onSubRangeNotification fires only
 * for changes made on the trackbar. Property setters set the modified flag; the method calls do
 * not.
 */
#include "model/CadraModel.h"

#include <algorithm>
#include <cstdlib>

namespace cadra {

// Starting from the current tick means a thumb drag within the sampling time after construction is
// already skipped.
CadraModel::CadraModel(Clock &clock) : clock_(clock), lastTick_(clock.nowMs()) {}

void CadraModel::windowCreated(TrackbarWindow *window) {
    slider_.attachWindow(window);
    // An enable state set before the window existed still applies to it.
    window->setInputEnabled(sliderEnable_);
    // Pushes the range stored before the window existed into the new trackbar, and through it the
    // current frame and trigger.
    slider_.setFrameRange(slider_.rangeBegin(), slider_.rangeEnd());
    lastReportedSubBegin_ = slider_.subBegin();
    lastReportedSubEnd_ = slider_.subEnd();
    slider_.applySubRange(slider_.subBegin(), slider_.subEnd());
    // The thumb is shown on every new window, whatever setThumbVisible was asked before.
    window->trackbar().thumbVisible = true;
    thumbVisible_ = true;
    window->refresh();
}

void CadraModel::windowDestroyed() {
    slider_.attachWindow(nullptr);
}

void CadraModel::fireChangeFrame() {
    if (events_)
        events_->changeFrame(slider_.currentFrame());
}

void CadraModel::onScroll(int code) {
    std::int32_t p = slider_.positionAsFrame();
    const auto sampling = static_cast<std::uint32_t>(samplingTime_);
    bool skipped = false;
    switch (code) {
        case TB_THUMBPOSITION:
            clock_.sleepMs(static_cast<std::uint32_t>(lBtnUpInterval_));
            lastTick_ = clock_.nowMs();
            break;
        case TB_THUMBTRACK: {
            const std::uint32_t now = clock_.nowMs();
            // The unsigned difference stays right across the tick wrap. Example: sampling 100,
            // last tick 1000; a drag at 1040 is skipped, one at 1100 is taken and becomes the new
            // tick.
            if (samplingTime_ != 0 && now - lastTick_ < sampling)
                skipped = true;
            else
                lastTick_ = now;
            break;
        }
        case TB_TOP:
            // setCurrentFrame clamps this to the range begin and the clamped frame is what gets
            // reported, while p keeps this value for the comparisons below.
            p = -999999;
            break;
        case TB_BOTTOM:
            p = 999999;
            break;
        default: {
            // Line, page and end-of-track steps block until samplingTime ms have passed since the
            // last tick; with sampling 0 nothing waits.
            const std::uint32_t elapsed = clock_.nowMs() - lastTick_;
            if (elapsed < sampling)
                clock_.sleepMs(sampling - elapsed);
            lastTick_ = clock_.nowMs();
            break;
        }
    }

    slider_.setCurrentFrame(p);

    if (code == TB_ENDTRACK) {
        // The end of every user action is always reported.
        lastFiredPosition_ = p;
        fireChangeFrame();
        return;
    }
    if (p != lastSeenPosition_) {
        const long long jump = std::llabs(static_cast<long long>(lastSeenPosition_) - p);
        // With pageSize_ 0 every change fires. With 10, a move from 0 to 3 is held;
        // lastSeenPosition_ stays 0, so a later move to 12 fires, as does any change once
        // scrollCount_ has reached 10.
        if (jump >= pageSize_ || scrollCount_ >= pageSize_) {
            if (!skipped) {
                lastFiredPosition_ = p;
                fireChangeFrame();
            }
            // A skipped drag still moves the baseline, so the next small move is measured from
            // here.
            lastSeenPosition_ = p;
            scrollCount_ = 0;
        }
        ++scrollCount_;
    } else if (p != lastFiredPosition_ && !skipped) {
        // The position is unchanged but was never reported, as after a skipped drag; it is
        // reported now unless this call is skipped too.
        lastFiredPosition_ = p;
        fireChangeFrame();
    }
}

void CadraModel::onSubRangeNotification() {
    const std::int32_t begin = slider_.subBegin();
    const std::int32_t end = slider_.subEnd();
    if (begin != lastReportedSubBegin_) {
        lastReportedSubBegin_ = begin;
        if (events_)
            events_->changeSubBegFrame(begin);
    }
    if (end != lastReportedSubEnd_) {
        lastReportedSubEnd_ = end;
        if (events_)
            events_->changeSubEndFrame(end);
    }
}

void CadraModel::setCurrentFrame(std::int32_t v) {
    slider_.setCurrentFrame(v);
    modified_ = true;
    fireChangeFrame();
}

void CadraModel::setBegFrame(std::int32_t v) {
    // endFrame() is at least the begin: with range 0..100, setBegFrame(200) passes 200..100, the
    // trackbar spans 200..200, the stored end stays 100 and endFrame() then reads 200.
    slider_.setFrameRange(v, endFrame());
    modified_ = true;
}

std::int32_t CadraModel::endFrame() const {
    return std::max(slider_.rangeBegin(), slider_.rangeEnd());
}

void CadraModel::setEndFrame(std::int32_t v) {
    slider_.setFrameRange(slider_.rangeBegin(), v);
    modified_ = true;
}

void CadraModel::setSubBegFrame(std::int32_t v) {
    slider_.applySubRange(v, subEndFrame());
    lastReportedSubBegin_ = slider_.subBegin();
    modified_ = true;
}

std::int32_t CadraModel::subEndFrame() const {
    return std::max(slider_.subBegin(), slider_.subEnd());
}

void CadraModel::setSubEndFrame(std::int32_t v) {
    slider_.applySubRange(slider_.subBegin(), v);
    lastReportedSubEnd_ = slider_.subEnd();
    modified_ = true;
}

void CadraModel::setSliderEnable(bool v) {
    sliderEnable_ = v;
    if (TrackbarWindow *w = slider_.window())
        w->setInputEnabled(v);
    modified_ = true;
}

std::int32_t CadraModel::pageSize() const {
    TrackbarWindow *w = slider_.window();
    // Reads the trackbar, so it is 0 before the window exists even after setPageSize; onScroll
    // uses pageSize_.
    return w ? w->trackbar().pageSize : 0;
}

void CadraModel::setPageSize(std::int32_t v) {
    if (TrackbarWindow *w = slider_.window())
        w->trackbar().setPageSize(v);
    pageSize_ = v;
    modified_ = true;
}

void CadraModel::setSamplingTime(std::int32_t v) {
    // Negative values are ignored but still mark the control modified.
    if (v >= 0)
        samplingTime_ = v;
    modified_ = true;
}

void CadraModel::setLBtnUpInterval(std::int32_t v) {
    if (v >= 0)
        lBtnUpInterval_ = v;
    modified_ = true;
}

void CadraModel::setThumbVisible(bool v) {
    TrackbarWindow *w = slider_.window();
    // Before the window exists the value is not kept.
    if (v == thumbVisible_ || !w)
        return;
    w->trackbar().thumbVisible = v;
    w->refresh();
    thumbVisible_ = v;
    modified_ = true;
}

void CadraModel::setFrameRate(std::int32_t v) {
    slider_.frameRate = v;
    modified_ = true;
}

void CadraModel::setDisplayType(std::int32_t v) {
    slider_.displayType = v;
    modified_ = true;
}

void CadraModel::setRangeOffset(std::int32_t v) {
    slider_.setRangeOffset(v);
    modified_ = true;
}

void CadraModel::setFrameType(std::int32_t v) {
    slider_.frameType = v;
    modified_ = true;
}

void CadraModel::setThumToolTip(bool v) {
    slider_.thumbToolTip = v;
    modified_ = true;
}

bool CadraModel::setFrameRange(std::int32_t begin, std::int32_t end) {
    slider_.setFrameRange(begin, std::max(begin, end));
    return true;
}

bool CadraModel::setSubRange(std::int32_t begin, std::int32_t end) {
    slider_.applySubRange(begin, std::max(begin, end));
    lastReportedSubBegin_ = slider_.subBegin();
    lastReportedSubEnd_ = slider_.subEnd();
    return true;
}

bool CadraModel::getRange(std::int32_t &begin, std::int32_t &end) const {
    begin = slider_.rangeBegin();
    end = std::max(slider_.rangeBegin(), slider_.rangeEnd());
    return true;
}

bool CadraModel::setCurrent(std::int32_t frame) {
    slider_.setCurrentFrame(frame);
    return true;
}

bool CadraModel::getCurrent(std::int32_t &frame) const {
    frame = slider_.currentFrame();
    return true;
}

bool CadraModel::setBlockInfo(std::int16_t type, const std::string &text) {
    slider_.setBlockInfo(type, text);
    return true;
}

bool CadraModel::setEventFrameList2(const std::string &text) {
    slider_.setEventFrameList2(text);
    return false;
}

}  // namespace cadra
