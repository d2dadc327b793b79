// Makes the frame a reader will most likely ask for next while it is busy
// with the current one: a raw save going buffer by buffer, or a playback
// stepping through a recording. One helper thread, started on first use,
// puts the frames into the frame cache, oldest wish first; it keeps at most
// kWishes wishes not yet started and drops the oldest for a newer one, so
// the helper never falls behind its reader.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "frame_cache.h"

namespace lumopci {

class ReadAhead {
  public:
    explicit ReadAhead(FrameCache &cache);
    ~ReadAhead();  // waits for a frame being made, drops wishes not started
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    static constexpr size_t kWishes = 2;

    // Asks for board's shot to be made soon unless the cache holds it or it
    // is wished already.
    void want(int board, const FrameShot &shot);

    // Frames the helper has asked the cache for (tests).
    uint64_t framesFetched() const;

  private:
    void helperLoop();

    FrameCache &cache_;
    mutable std::mutex mutex_;
    std::condition_variable wished_;
    struct Wish {
        int board;
        FrameShot shot;
    };
    std::deque<Wish> wishes_;
    bool stopping_ = false;
    uint64_t fetched_ = 0;
    std::thread helper_;  // started by the first wish
};

}  // namespace lumopci
