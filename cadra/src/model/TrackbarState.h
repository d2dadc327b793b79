// What a trackbar holds by itself: its range, position, selection, page size
// and thumb style. The frame-slider model sends values here only while the
// trackbar window exists; the widget paints and steps from it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace cadra {

// Notification codes of a trackbar's horizontal-scroll notifications.
enum ScrollCode : int {
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};

struct TrackbarState {
    std::int32_t min = 0;
    std::int32_t max = 100;
    std::int32_t pos = 0;
    std::int32_t selStart = 0;
    std::int32_t selEnd = 0;
    // One fifth of the range until the host sets a page size.
    std::int32_t pageSize = 20;
    bool pageSizeSet = false;
    std::int32_t lineSize = 1;
    bool thumbVisible = true;

    void setRangeMin(std::int32_t v) {
        min = v;
        followRange();
    }
    void setRangeMax(std::int32_t v) {
        max = v;
        followRange();
    }
    // The position always stays inside the range.
    void setPos(std::int32_t v) { pos = std::clamp(v, min, std::max(min, max)); }
    void setSelection(std::int32_t start, std::int32_t end) {
        selStart = start;
        selEnd = end;
    }
    void setPageSize(std::int32_t v) {
        pageSize = v;
        pageSizeSet = true;
    }

  private:
    void followRange() {
        if (!pageSizeSet) {
            const long long fifth = (static_cast<long long>(max) - min) / 5;
            pageSize = static_cast<std::int32_t>(std::max(1LL, fifth));
        }
        setPos(pos);
    }
};

// The trackbar window as the model sees it.
class TrackbarWindow {
  public:
    virtual ~TrackbarWindow() = default;
    virtual TrackbarState &trackbar() = 0;
    // Shows changed state (range, selection, marks, thumb style).
    virtual void refresh() = 0;
    // A disabled window takes no mouse or keyboard input.
    virtual void setInputEnabled(bool enabled) = 0;
};

}  // namespace cadra
