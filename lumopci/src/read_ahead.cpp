#include "read_ahead.h"

namespace lumopci {

ReadAhead::ReadAhead(FrameCache &cache) : cache_(cache) {}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard g(mutex_);
        stopping_ = true;
        next_.reset();
    }
    wished_.notify_all();
    if (helper_.joinable())
        helper_.join();
}

void ReadAhead::want(int board, const FrameShot &shot) {
    if (cache_.holds(board, shot))
        return;
    {
        std::lock_guard g(mutex_);
        if (stopping_)
            return;
        next_ = Wish{board, shot};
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
        wished_.wait(g, [this] { return stopping_ || next_; });
        if (stopping_)
            return;
        const Wish wish = *next_;
        next_.reset();
        ++fetched_;
        g.unlock();
        try {
            cache_.pixels(wish.board, wish.shot);
        } catch (...) {
            // Out of memory ahead of time: the reader makes the frame itself.
        }
        g.lock();
    }
}

}  // namespace lumopci
