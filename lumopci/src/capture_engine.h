// Real-time ring captures. A capture group is the set of boards started by
// one call; they share one frame clock, and the trigger input of the first
// board of the group ends the capture of all of them a set number of frames
// after it changes. Frame counts follow a steady clock, so the cost does not
// depend on the frame rate.
#pragma once

#include <chrono>
#include <vector>

#include "board.h"

namespace lumopci {

class CaptureEngine {
  public:
    using Clock = std::chrono::steady_clock;

    struct Start {
        int mask = 0;
        int firstBuffer = 1, lastBuffer = 1;
        int framesAfterTrigger = 0;
        double period = 0;     // seconds per frame
        double sceneTime = 0;  // scene time at the start
        Clock::time_point autoTriggerAt = Clock::time_point::max();
    };

    void start(Boards &boards, const Start &s, Clock::time_point now);
    // Brings every run up to now; ends the groups whose last frame has come.
    void advance(Boards &boards, Clock::time_point now);
    // The general-purpose input of a board changed (already advanced to now).
    void inputChanged(Boards &boards, int board, Clock::time_point now);
    void stop(Boards &boards, int mask, Clock::time_point now);
    // Head of a board unplugged or plugged back during a capture.
    void headUnplugged(Boards &boards, int board, Clock::time_point now);
    void headReplugged(Boards &boards, int board, Clock::time_point now);
    bool running() const { return !groups_.empty(); }

  private:
    struct Group {
        int mask = 0;
        int triggerBoard = 0;
        Clock::time_point t0;
        double period = 0;
        int framesAfterTrigger = 0;
        bool triggered = false;
        int64_t stopFrame = 0;
        Clock::time_point autoTriggerAt;
    };

    int64_t framesAt(const Group &g, Clock::time_point t) const;
    void trigger(Boards &boards, Group &g, Clock::time_point at);
    Group *groupOf(int board);
    void dropFinished(Boards &boards, Clock::time_point now);

    std::vector<Group> groups_;
};

}  // namespace lumopci
