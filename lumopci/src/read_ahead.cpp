/*
 * Wishes go into a locked queue that `want` fills and one helper thread drains, making each frame
 * through the cache with the lock released. The destructor sets `stopping_` and wakes the helper,
 * which exits before taking another wish.
 */
#include "read_ahead.h"

namespace lumopci {

ReadAhead::ReadAhead(FrameCache &cache) : cache_(cache) {}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard g(mutex_);
        stopping_ = true;
        wishes_.clear();
    }
    wished_.notify_all();
    if (helper_.joinable())
        helper_.join();
}

void ReadAhead::want(int board, const FrameShot &shot) {
    // Checked before locking, so a frame already cached costs no wait on the helper.
    if (cache_.holds(board, shot))
        return;
    {
        std::lock_guard g(mutex_);
        if (stopping_)
            return;
        for (const Wish &w : wishes_)
            if (w.board == board && FrameCache::sameShot(w.shot, shot))
                return;
        // At two wishes the oldest goes: with A and B waiting, wanting C leaves B and C.
        if (wishes_.size() == kWishes)
            wishes_.pop_front();
        wishes_.push_back(Wish{board, shot});
        // Started under the lock, so two first wishes cannot start two helpers.
        if (!helper_.joinable())
            helper_ = std::thread([this] { helperLoop(); });
    }
    wished_.notify_one();
}

uint64_t ReadAhead::framesFetched() const {
    std::lock_guard g(mutex_);
    return fetched_;
}

void ReadAhead::helperLoop() {
    std::unique_lock g(mutex_);
    for (;;) {
        wished_.wait(g, [this] { return stopping_ || !wishes_.empty(); });
        if (stopping_)
            return;
        const Wish wish = wishes_.front();
        wishes_.pop_front();
        // Counted when taken, even if the cache call below throws.
        ++fetched_;
        // Unlocked while the frame is made, so `want` and `framesFetched` never wait for it.
        g.unlock();
        try {
            cache_.pixels(wish.board, wish.shot, true);
        } catch (...) {
            // Out of memory ahead of time: the reader makes the frame itself.
        }
        g.lock();
    }
}

}  // namespace lumopci
