// Helpers for driving the slider model without a widget: a trackbar window
// that only keeps its state, a clock that moves when told, and a recorder of
// the control's events.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/CadraModel.h"

namespace cadratest {

class StateOnlyWindow : public cadra::TrackbarWindow {
  public:
    cadra::TrackbarState &trackbar() override { return state; }
    void refresh() override { ++repaints; }
    void setInputEnabled(bool e) override { enabled = e; }

    cadra::TrackbarState state;
    int repaints = 0;
    bool enabled = true;
};

class ManualClock : public cadra::Clock {
  public:
    std::uint32_t nowMs() override { return now; }
    void sleepMs(std::uint32_t ms) override {
        sleeps.push_back(ms);
        now += ms;
    }

    std::uint32_t now = 1000;
    std::vector<std::uint32_t> sleeps;
};

// Events as "ChangeFrame(5)" texts, in order.
class EventRecorder : public cadra::ModelEvents {
  public:
    void changeFrame(std::int32_t f) override {
        events.push_back("ChangeFrame(" + std::to_string(f) + ")");
    }
    void changeSubBegFrame(std::int32_t f) override {
        events.push_back("ChangeSubBegFrame(" + std::to_string(f) + ")");
    }
    void changeSubEndFrame(std::int32_t f) override {
        events.push_back("ChangeSubEndFrame(" + std::to_string(f) + ")");
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace cadratest
