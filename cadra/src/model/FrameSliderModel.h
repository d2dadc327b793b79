// The state of the frame slider and the rules by which the host changes it:
// range, sub-range, trigger, current frame, event marks and blocks.
//
// User frames may be negative; the trackbar only holds positions from its
// own minimum up, so a coordinate offset (the range begin when it is
// negative) converts between the two: position = frame - offset.
//
// Until a trackbar window is attached, calls only store values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/BlockList.h"
#include "model/EventList.h"
#include "model/TrackbarState.h"

namespace cadra {

class FrameSliderModel {
  public:
    // Attaches (or, with null, detaches) the trackbar window.
    void attachWindow(TrackbarWindow *window) { window_ = window; }
    bool hasWindow() const { return window_ != nullptr; }
    TrackbarWindow *window() const { return window_; }

    // Clamps into the range and moves the trackbar.
    void setCurrentFrame(std::int32_t frame);
    // Trackbar position converted to a user frame (the current frame while
    // there is no window).
    std::int32_t positionAsFrame() const;
    void setFrameRange(std::int32_t begin, std::int32_t end);
    // False (nothing changes) when the sub-range leaves the range.
    bool applySubRange(std::int32_t begin, std::int32_t end);
    // True when the trigger lies inside the trackbar range.
    bool setTrigger(std::int32_t frame);
    void setRangeOffset(std::int32_t offset);
    bool setEventFrameList(const std::string &text);
    void setEventFrameList2(const std::string &text);
    void setBlockInfo(std::int16_t type, const std::string &text);

    bool blockMode() const { return !blocks_.empty(); }

    // Read access for the control and the widget.
    std::int32_t rangeBegin() const { return rangeBegin_; }
    std::int32_t rangeEnd() const { return rangeEnd_; }
    std::int32_t subBegin() const { return subBegin_; }
    std::int32_t subEnd() const { return subEnd_; }
    std::int32_t currentFrame() const { return currentFrame_; }
    std::int32_t triggerFrame() const { return triggerFrame_; }
    std::int32_t triggerPosition() const { return triggerPosition_; }
    bool triggerShown() const { return triggerShown_; }
    std::int32_t coordinateOffset() const { return coordinateOffset_; }
    std::int32_t trackbarSubBegin() const { return trackbarSubBegin_; }
    std::int32_t trackbarSubEnd() const { return trackbarSubEnd_; }
    bool eventMarksEnabled() const { return eventMarksEnabled_; }
    const std::vector<EventMark> &events() const { return events_; }
    const BlockList &blocks() const { return blocks_; }

    // Tooltip and display settings kept here for the widget.
    bool thumbToolTip = false;
    std::int32_t frameRate = 500;
    std::int32_t rangeOffset = 0;
    std::int32_t displayType = 1;
    std::int32_t frameType = 0;
    std::int32_t thumbLength = 12;

    // Sub-range in trackbar positions while a mark is dragged, and the stored
    // sub-range taken from it at release.
    void setTrackbarSubRange(std::int32_t begin, std::int32_t end);
    void storeSubRangeFromTrackbar();

  private:
    void repaint();

    TrackbarWindow *window_ = nullptr;
    std::int32_t rangeBegin_ = 0;
    std::int32_t rangeEnd_ = 0;
    std::int32_t subBegin_ = 0;
    std::int32_t subEnd_ = 0;
    std::int32_t coordinateOffset_ = 0;
    bool triggerShown_ = false;
    bool eventMarksEnabled_ = false;
    std::vector<EventMark> events_;
    BlockList blocks_;
    std::int32_t triggerPosition_ = -1;
    std::int32_t trackbarSubBegin_ = 0;
    std::int32_t trackbarSubEnd_ = 100;
    std::int32_t currentFrame_ = 0;
    std::int32_t triggerFrame_ = 0;
};

}  // namespace cadra
