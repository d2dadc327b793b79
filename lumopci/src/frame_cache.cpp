/*
 * Caches generated frame pixels, keyed by board and shot, and drops the least recently used first.
 * pixels looks the key up in index_ and moves a hit to the front of entries_. On a miss it records
 * the key in making_ so that other threads wait on madeOne_, makes the pixels outside the lock
 * (spread over the pool when there is one), then evicts with makeRoom and inserts the frame.
 * mutex_ guards entries_, index_, making_ and the counters together.
 */
#include "frame_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

#include "worker_pool.h"

namespace lumopci {

bool FrameCache::Key::operator==(const Key &o) const {
    return board == o.board && sameShot(shot, o.shot);
}

// Equality must agree with KeyHash: every field the hash reads is compared here.
bool FrameCache::sameShot(const FrameShot &a, const FrameShot &b) {
    return a.captureNumber == b.captureNumber && a.width == b.width && a.height == b.height &&
           a.sceneTime == b.sceneTime && a.brightness == b.brightness &&
           a.sensorLeft == b.sensorLeft && a.sensorTop == b.sensorTop && a.colour == b.colour &&
           a.model == b.model && a.flash == b.flash;
}

size_t FrameCache::KeyHash::operator()(const Key &k) const {
    // Capture number and scene time tell frames apart; the rest rarely differs.
    uint64_t time = 0;
    // The bits of the double are hashed as an integer. Each value is then xor-ed in and multiplied
    // by a fixed constant, and the last shift folds high bits into the low ones.
    std::memcpy(&time, &k.shot.sceneTime, sizeof time);
    uint64_t h = std::hash<uint64_t>{}(time);
    for (uint64_t v :
         {uint64_t{k.shot.captureNumber}, static_cast<uint64_t>(k.board),
          static_cast<uint64_t>(k.shot.width) << 32 | static_cast<uint32_t>(k.shot.height)})
        h = (h ^ v) * 0x100000001b3ULL;
    return static_cast<size_t>(h ^ (h >> 29));
}

FrameCache::FrameCache(size_t bytes, WorkerPool *pool) : capacity_(bytes), pool_(pool) {}

size_t FrameCache::bytesHeld() const {
    std::lock_guard g(mutex_);
    return bytes_;
}

size_t FrameCache::framesHeld() const {
    std::lock_guard g(mutex_);
    return entries_.size();
}

uint64_t FrameCache::framesMade() const {
    std::lock_guard g(mutex_);
    return made_;
}

std::shared_ptr<std::vector<uint8_t>> FrameCache::makeRoom(size_t extra) {
    std::shared_ptr<std::vector<uint8_t>> spare;
    // Frames are dropped from the back while either the byte bound or the entry bound would be
    // broken. At 64 MiB with 1280 x 1024 frames of 1,310,720 bytes, 51 fit (66,846,720 bytes), so
    // making a 52nd drops the oldest.
    while (!entries_.empty() && (bytes_ + extra > capacity_ || entries_.size() + 1 > kMaxEntries)) {
        Entry &old = entries_.back();
        bytes_ -= old.bytes->size();
        // A frame being shown elsewhere keeps its bytes; only one nobody
        // holds is written over.
        if (!spare && old.bytes->size() == extra && old.bytes.use_count() == 1) {
            // Copies are only handed out under the lock, so none can appear
            // now; the fence orders the last holder's reads before our writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            spare = std::move(old.bytes);
        }
        index_.erase(old.key);
        entries_.pop_back();
    }
    return spare;
}

void FrameCache::make(const FrameShot &shot, uint8_t *out, bool onlyThisThread) {
    if (!pool_ || onlyThisThread) {
        generateFrame(shot, out);
        return;
    }
    const RowBands bands(shot.height, pool_->threads(),
                         std::max(16, (1 << 14) / std::max(shot.width, 1)));
    pool_->run(bands.pieces(),
               [&](int i) { generateRows(shot, out, bands.first(i), bands.end(i)); });
}

bool FrameCache::holds(int board, const FrameShot &shot) const {
    std::lock_guard g(mutex_);
    return index_.count(Key{board, shot}) > 0;
}

FrameBytes FrameCache::held(int board, const FrameShot &shot) const {
    std::lock_guard g(mutex_);
    const auto hit = index_.find(Key{board, shot});
    return hit == index_.end() ? nullptr : hit->second->bytes;
}

FrameBytes FrameCache::pixels(int board, const FrameShot &shot, bool onlyThisThread) {
    const Key key{board, shot};
    const size_t size = static_cast<size_t>(shot.width) * shot.height;
    // A frame larger than the whole capacity is never stored or recorded in making_, so no thread
    // waits for it and each request makes it again.
    const bool keep = size <= capacity_;
    std::shared_ptr<std::vector<uint8_t>> bytes;
    {
        std::unique_lock g(mutex_);
        for (;;) {
            if (auto hit = index_.find(key); hit != index_.end()) {
                // splice moves the entry to the front without invalidating the iterator stored in
                // index_.
                entries_.splice(entries_.begin(), entries_, hit->second);
                return hit->second->bytes;
            }
            // A frame too large to keep is never found afterwards: make it.
            if (!keep || !making_.count(key))
                break;
            // wait releases the lock while blocked. The loop looks in the index again after
            // waking, since the maker may have thrown or the frame may already have been dropped.
            madeOne_.wait(g);
        }
        if (keep) {
            // Evicting before making lets a dropped buffer of the same size be reused. ++made_
            // counts frames that are not kept too.
            bytes = makeRoom(size);
            making_.insert(key);
        }
        ++made_;
    }
    // However making ends, waiting threads are woken to look again.
    struct Done {
        FrameCache &cache;
        const Key &key;
        bool kept;
        // The destructor also runs when make throws, so the key always leaves making_ and waiters
        // do not block forever. key refers to the local declared before done, which outlives it.
        ~Done() {
            if (!kept)
                return;
            std::lock_guard g(cache.mutex_);
            cache.making_.erase(key);
            cache.madeOne_.notify_all();
        }
    } done{*this, key, keep};
    if (!bytes)
        bytes = std::make_shared<std::vector<uint8_t>>(size);
    make(shot, bytes->data(), onlyThisThread);
    if (!keep)
        return bytes;
    std::lock_guard g(mutex_);
    // If the key is already present, that entry is returned and these bytes are dropped, so the
    // index keeps one entry per key.
    if (auto twin = index_.find(key); twin != index_.end())
        return twin->second->bytes;
    // Other threads may have inserted while this frame was made, so room is made again. The spare
    // buffer returned here is not used.
    makeRoom(size);
    entries_.push_front({key, bytes});
    index_.emplace(key, entries_.begin());
    bytes_ += size;
    return bytes;
}

// Raw bytes come first, then a generated shot. An empty buffer gets a fresh zeroed frame of width
// x height, made on every call.
FrameBytes pixelsOf(const BufferContent &c, int board, int width, int height, FrameCache &cache) {
    if (c.raw)
        return c.raw;
    if (c.shot)
        return cache.pixels(board, *c.shot);
    return std::make_shared<const std::vector<uint8_t>>(static_cast<size_t>(width) * height, 0);
}

}  // namespace lumopci
