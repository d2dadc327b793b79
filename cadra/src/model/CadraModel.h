// The control's behaviour behind its dispatch interface: every property and
// method, the scroll handling that turns trackbar notifications into
// ChangeFrame, and the sub-range reporting. Plain C++, so it runs without a
// window; the widget attaches a trackbar window through the slider model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Clock.h"
#include "model/FrameSliderModel.h"

namespace cadra {

// Receives the control's three events.
class ModelEvents {
  public:
    virtual ~ModelEvents() = default;
    virtual void changeFrame(std::int32_t frame) = 0;
    virtual void changeSubBegFrame(std::int32_t frame) = 0;
    virtual void changeSubEndFrame(std::int32_t frame) = 0;
};

class CadraModel {
  public:
    explicit CadraModel(Clock &clock = SystemClock());

    void setEvents(ModelEvents *events) { events_ = events; }
    FrameSliderModel &slider() { return slider_; }
    const FrameSliderModel &slider() const { return slider_; }

    // Window creation: attach the trackbar window and bring it up to date.
    void windowCreated(TrackbarWindow *window);
    void windowDestroyed();

    // Trackbar notifications (keyboard and mouse alike).
    void onScroll(int code);
    // The trackbar window's report after a button release.
    void onSubRangeNotification();

    // Properties.
    std::int32_t currentFrame() const { return slider_.currentFrame(); }
    void setCurrentFrame(std::int32_t v);
    std::int32_t begFrame() const { return slider_.rangeBegin(); }
    void setBegFrame(std::int32_t v);
    std::int32_t endFrame() const;
    void setEndFrame(std::int32_t v);
    std::int32_t subBegFrame() const { return slider_.subBegin(); }
    void setSubBegFrame(std::int32_t v);
    std::int32_t subEndFrame() const;
    void setSubEndFrame(std::int32_t v);
    bool sliderEnable() const { return sliderEnable_; }
    void setSliderEnable(bool v);
    std::int32_t pageSize() const;
    void setPageSize(std::int32_t v);
    std::int32_t samplingTime() const { return samplingTime_; }
    void setSamplingTime(std::int32_t v);
    std::int32_t lBtnUpInterval() const { return lBtnUpInterval_; }
    void setLBtnUpInterval(std::int32_t v);
    bool thumbVisible() const { return thumbVisible_; }
    void setThumbVisible(bool v);
    std::int32_t frameRate() const { return slider_.frameRate; }
    void setFrameRate(std::int32_t v);
    std::int32_t displayType() const { return slider_.displayType; }
    void setDisplayType(std::int32_t v);
    std::int32_t rangeOffset() const { return slider_.rangeOffset; }
    void setRangeOffset(std::int32_t v);
    std::int32_t frameType() const { return slider_.frameType; }
    void setFrameType(std::int32_t v);
    bool thumToolTip() const { return slider_.thumbToolTip; }
    void setThumToolTip(bool v);

    // Methods.
    bool setTrigger(std::int32_t frame) { return slider_.setTrigger(frame); }
    bool setFrameRange(std::int32_t begin, std::int32_t end);
    bool setSubRange(std::int32_t begin, std::int32_t end);
    bool getRange(std::int32_t &begin, std::int32_t &end) const;
    bool setCurrent(std::int32_t frame);
    bool getCurrent(std::int32_t &frame) const;
    bool setEventFrameList(const std::string &text) { return slider_.setEventFrameList(text); }
    bool setBlockInfo(std::int16_t type, const std::string &text);
    bool setEventFrameList2(const std::string &text);

    // Set by every property setter; a container saves when it is set.
    bool modified() const { return modified_; }
    void setModified(bool m) { modified_ = m; }

    std::int32_t lastReportedSubBegin() const { return lastReportedSubBegin_; }
    std::int32_t lastReportedSubEnd() const { return lastReportedSubEnd_; }

  private:
    void fireChangeFrame();

    Clock &clock_;
    ModelEvents *events_ = nullptr;
    FrameSliderModel slider_;
    std::int32_t lastSeenPosition_ = 0;
    std::int32_t scrollCount_ = 0;
    std::int32_t pageSize_ = 0;
    std::int32_t lastReportedSubBegin_ = 0;
    std::int32_t lastReportedSubEnd_ = 100;
    bool sliderEnable_ = true;
    std::int32_t samplingTime_ = 0;
    std::uint32_t lastTick_ = 0;
    std::int32_t lastFiredPosition_ = 0;
    std::int32_t lBtnUpInterval_ = 0;
    bool thumbVisible_ = true;
    bool modified_ = false;
};

}  // namespace cadra
