// Makes the frame a reader will most likely ask for next while it is busy
// with the current one: a raw save going buffer by buffer, or a playback
// stepping through a recording. One helper thread, started on first use,
// puts the frame into the frame cache; a wish not yet started is replaced
// by a newer one, so the helper never falls behind its reader.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "frame_cache.h"

namespace lumopci {

class ReadAhead {
  public:
    explicit ReadAhead(FrameCache &cache);
    ~ReadAhead();  // waits for a frame being made, drops wishes not started
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // Asks for board's shot to be made soon unless the cache holds it.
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
    std::optional<Wish> next_;
    bool stopping_ = false;
    uint64_t fetched_ = 0;
    std::thread helper_;  // started by the first wish
};

}  // namespace lumopci
