/*
 * Runs ring captures from elapsed steady-clock time rather than per-frame events. start opens a
 * Group and puts a SequenceRun on each masked board. advance turns elapsed time into a frame
 * count, fires a due auto-trigger, and sets each run's frames to the group count minus the frames
 * it missed. trigger fixes the stop frame, and dropFinished ends every run of a group once that
 * frame is reached. stop and the plug handlers call advance first, so counts are current before
 * state changes; inputChanged expects its caller to have done so.
 */
#include "capture_engine.h"

#include <algorithm>

namespace lumopci {

namespace {
bool inMask(int mask, int board) {
    return (mask >> board) & 1;
}
}  // namespace

int64_t CaptureEngine::framesAt(const Group &g, Clock::time_point t) const {
    if (t <= g.t0)
        return 0;
    const double elapsed = std::chrono::duration<double>(t - g.t0).count();
    // Truncation counts a frame only after its whole period has elapsed: at a period of 0.04 s,
    // 1.0 s gives 25. Once triggered, the count stops at stopFrame.
    int64_t n = static_cast<int64_t>(elapsed / g.period);
    if (g.triggered)
        n = std::min(n, g.stopFrame);
    return n;
}

CaptureEngine::Group *CaptureEngine::groupOf(int board) {
    for (auto &g : groups_)
        if (inMask(g.mask, board))
            return &g;
    return nullptr;
}

void CaptureEngine::start(Boards &boards, const Start &s, Clock::time_point now) {
    Group g;
    g.mask = s.mask;
    g.t0 = now;
    g.period = s.period;
    g.framesAfterTrigger = s.framesAfterTrigger;
    g.autoTriggerAt = s.autoTriggerAt;
    for (int b = 0; b < static_cast<int>(boards.size()); ++b) {
        if (!inMask(s.mask, b))
            continue;
        Board &board = *boards[b];
        SequenceRun run;
        run.start = s.firstBuffer;
        run.end = s.lastBuffer;
        run.firstCapture = board.counters().nextCapture;
        run.settings = board.shotSettings();
        // Frame 1 completes one period after the start, matching framesAt.
        run.sceneStart = s.sceneTime + s.period;
        run.period = s.period;
        // A head already unplugged leaves the run frozen at 0 frames until headReplugged.
        run.frozen = !board.head.plugged();
        board.run = run;
    }
    // The lowest board of the mask carries the trigger input.
    for (int b = 0; b < static_cast<int>(boards.size()); ++b)
        if (inMask(s.mask, b)) {
            // triggerBoard stays 0 if no masked board is in range.
            g.triggerBoard = b;
            break;
        }
    groups_.push_back(g);
}

void CaptureEngine::trigger(Boards &boards, Group &g, Clock::time_point at) {
    // A trigger before the first frame counts as frame 1. Triggering at frame 12 with
    // framesAfterTrigger 5 gives stopFrame 17.
    const int64_t triggerFrame = std::max<int64_t>(1, framesAt(g, at));
    g.triggered = true;
    g.stopFrame = triggerFrame + g.framesAfterTrigger;
    for (int b = 0; b < static_cast<int>(boards.size()); ++b) {
        if (!inMask(g.mask, b) || !boards[b]->run)
            continue;
        const SequenceRun &r = *boards[b]->run;
        // Converts the group frame to this board's capture numbering: firstCapture 100,
        // triggerFrame 12 and missed 3 give 100 + 8 = 108.
        boards[b]->counters().lastTriggerCapture =
            r.firstCapture +
            static_cast<uint32_t>(std::max<int64_t>(1, triggerFrame - r.missed) - 1);
    }
}

void CaptureEngine::advance(Boards &boards, Clock::time_point now) {
    for (auto &g : groups_) {
        if (!g.triggered && now >= g.autoTriggerAt) {
            // Triggers at autoTriggerAt rather than now, so the stop frame does not depend on how
            // late advance runs. The default, time_point max, never fires.
            boards[g.triggerBoard]->gpin ^= 1;
            trigger(boards, g, g.autoTriggerAt);
        }
        const int64_t n = framesAt(g, now);
        for (int b = 0; b < static_cast<int>(boards.size()); ++b) {
            if (!inMask(g.mask, b) || !boards[b]->run)
                continue;
            Board &board = *boards[b];
            SequenceRun &r = *board.run;
            // A frozen run keeps its count; headReplugged later sets missed to absorb the gap.
            if (!r.frozen)
                r.frames = std::max<int64_t>(0, n - r.missed);
            // A memory that outlives the process holds every frame captured
            // so far, before the counters point at it.
            if (board.memory.persistent())
                board.storeRunFrames();
            // With ring 5..8 and 6 frames, the last captured buffer is 5 + (5 % 4) = 6.
            if (r.frames > 0)
                board.counters().capturedBuffer = r.bufferOf(r.frames);
        }
    }
    dropFinished(boards, now);
}

void CaptureEngine::dropFinished(Boards &boards, Clock::time_point now) {
    // Only triggered groups that reached stopFrame end; endRun stores each member's outstanding
    // frames before dropping the run.
    std::erase_if(groups_, [&](Group &g) {
        if (!g.triggered || framesAt(g, now) < g.stopFrame)
            return false;
        for (int b = 0; b < static_cast<int>(boards.size()); ++b)
            if (inMask(g.mask, b) && boards[b]->run)
                boards[b]->endRun();
        return true;
    });
}

void CaptureEngine::inputChanged(Boards &boards, int board, Clock::time_point now) {
    // Only untriggered groups react, so input changes after the trigger are ignored.
    for (auto &g : groups_)
        if (!g.triggered && g.triggerBoard == board)
            trigger(boards, g, now);
    dropFinished(boards, now);
}

void CaptureEngine::stop(Boards &boards, int mask, Clock::time_point now) {
    advance(boards, now);
    // Ends the masked boards' runs in every group and clears their bits; other boards keep
    // capturing, and groups left empty are removed.
    for (auto &g : groups_) {
        for (int b = 0; b < static_cast<int>(boards.size()); ++b)
            if (inMask(g.mask & mask, b) && boards[b]->run)
                boards[b]->endRun();
        g.mask &= ~mask;
    }
    std::erase_if(groups_, [](const Group &g) { return g.mask == 0; });
}

void CaptureEngine::headUnplugged(Boards &boards, int board, Clock::time_point now) {
    advance(boards, now);
    // Advances first so frames up to the unplug are still counted.
    if (boards[board]->run)
        boards[board]->run->frozen = true;
}

void CaptureEngine::headReplugged(Boards &boards, int board, Clock::time_point now) {
    advance(boards, now);
    Group *g = groupOf(board);
    if (!g || !boards[board]->run)
        return;
    SequenceRun &r = *boards[board]->run;
    // If the group is at 50 frames and the run froze at 30, missed becomes 20, so later counts are
    // n - 20.
    r.missed = framesAt(*g, now) - r.frames;
    r.frozen = false;
}

}  // namespace lumopci
