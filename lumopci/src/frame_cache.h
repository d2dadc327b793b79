// The last few frames turned into pixels, so that rendering the same buffer
// again (a paused playback, a save after a look) does not regenerate it.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>

#include "frame_memory.h"

namespace lumopci {

class FrameCache {
  public:
    FrameBytes pixels(int board, const FrameShot &shot);

  private:
    struct Entry {
        int board;
        FrameShot shot;
        FrameBytes bytes;
    };
    static constexpr size_t kEntries = 8;
    std::mutex mutex_;
    std::list<Entry> entries_;  // most recent first
};

// Pixels of a buffer's content: its raw bytes, its generated shot, or black.
FrameBytes pixelsOf(const BufferContent &c, int board, int width, int height, FrameCache &cache);

}  // namespace lumopci
