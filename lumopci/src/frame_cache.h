// Frames recently turned into pixels, so that showing them again (a playback
// going round a recorded segment, a paused picture, a save after a look) does
// not make them anew. The frame memory itself keeps only the descriptions of
// its frames; this cache is the one place generated pixels are kept, and it
// is bounded by bytes: the least recently used frames go first.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frame_memory.h"

namespace lumopci {

class WorkerPool;

class FrameCache {
  public:
    // Room for a playback of a 50-frame segment of full 1280 x 1024 frames.
    static constexpr size_t kDefaultBytes = size_t{64} << 20;
    // However small the frames, no more entries than this.
    static constexpr size_t kMaxEntries = 4096;

    // Frames are made with the pool's helpers when there is one.
    explicit FrameCache(size_t bytes = kDefaultBytes, WorkerPool *pool = nullptr);

    // The pixels of board's shot, made now unless held. Thread-safe; frames
    // are made outside the lock, and a thread asking for a frame another
    // thread is making waits for it rather than making it twice.
    // A frame made ahead of its reader (onlyThisThread) leaves the pool's
    // helpers to the reader, which is busy on the other cores meanwhile.
    FrameBytes pixels(int board, const FrameShot &shot, bool onlyThisThread = false);

    // True when two shots describe the same pixels.
    static bool sameShot(const FrameShot &a, const FrameShot &b);

    // True when board's shot is held now (a later call may still miss).
    bool holds(int board, const FrameShot &shot) const;
    // The pixels of board's shot when held now, else null; never makes them.
    FrameBytes held(int board, const FrameShot &shot) const;

    size_t bytesHeld() const;
    size_t framesHeld() const;
    // Frames made since the cache was created (tests, measurements).
    uint64_t framesMade() const;

  private:
    struct Key {
        int board;
        FrameShot shot;
        bool operator==(const Key &o) const;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<std::vector<uint8_t>> bytes;
    };
    using Entries = std::list<Entry>;  // most recent first

    // Drops least recently used frames until extra more bytes fit; returns
    // the buffer of a dropped frame of extra bytes nobody else holds, for
    // reuse. Called with the lock held.
    std::shared_ptr<std::vector<uint8_t>> makeRoom(size_t extra);
    void make(const FrameShot &shot, uint8_t *out, bool onlyThisThread);

    const size_t capacity_;
    WorkerPool *const pool_;
    mutable std::mutex mutex_;
    Entries entries_;
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
    // Frames being made now, and the signal that one of them is done.
    std::unordered_set<Key, KeyHash> making_;
    std::condition_variable madeOne_;
    size_t bytes_ = 0;
    uint64_t made_ = 0;
};

// Pixels of a buffer's content: its raw bytes, its generated shot, or black.
FrameBytes pixelsOf(const BufferContent &c, int board, int width, int height, FrameCache &cache);

}  // namespace lumopci
