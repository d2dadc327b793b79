#include "worker_pool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace lumopci {

struct WorkerPool::Job {
    const std::function<void(int)> *piece;
    int pieces;
    std::atomic<int> next{0};  // the next piece nobody has taken
    // Guarded by the mutex:
    int finished = 0;            // pieces done
    int helpersOn = 0;           // helpers holding the job
    std::exception_ptr failure;  // the first exception a piece threw
};

WorkerPool::WorkerPool(int helpers) {
    for (int i = 0; i < helpers; ++i)
        helpers_.emplace_back([this] { helperLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard g(mutex_);
        stopping_ = true;
    }
    jobWaiting_.notify_all();
    for (std::thread &t : helpers_)
        t.join();
}

int WorkerPool::helpersForThisMachine() {
    // The cores this process may run on, which a container or taskset may
    // make fewer than the machine has.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = CPU_COUNT(&allowed);
    return std::clamp(cores - 1, 0, 3);
}

// Takes pieces of job until none are left; returns how many it did. An
// exception is kept for the caller of run(), and the pieces go on.
int WorkerPool::work(Job &job, std::exception_ptr &failure) {
    int done = 0;
    for (int i = job.next.fetch_add(1); i < job.pieces; i = job.next.fetch_add(1)) {
        try {
            (*job.piece)(i);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        ++done;
    }
    return done;
}

void WorkerPool::run(int pieces, const std::function<void(int)> &piece) {
    if (pieces <= 0)
        return;
    if (helpers_.empty() || pieces == 1) {
        std::exception_ptr failure;
        for (int i = 0; i < pieces; ++i) {
            try {
                piece(i);
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    Job job;
    job.piece = &piece;
    job.pieces = pieces;
    {
        std::lock_guard g(mutex_);
        jobs_.push_back(&job);
    }
    jobWaiting_.notify_all();
    std::exception_ptr failure;
    const int mine = work(job, failure);
    std::unique_lock g(mutex_);
    // All pieces are taken now: no helper may pick the job up any more.
    if (auto at = std::find(jobs_.begin(), jobs_.end(), &job); at != jobs_.end())
        jobs_.erase(at);
    job.finished += mine;
    if (failure && !job.failure)
        job.failure = failure;
    // The job lives on this stack: wait until the helpers let go of it too.
    jobFinished_.wait(g, [&] { return job.finished == job.pieces && job.helpersOn == 0; });
    if (job.failure)
        std::rethrow_exception(job.failure);
}

void WorkerPool::helperLoop() {
    pthread_setname_np(pthread_self(), "lumopci-rows");  // as top -H and profilers show it
    std::unique_lock g(mutex_);
    for (;;) {
        jobWaiting_.wait(g, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        Job &job = *jobs_.front();
        if (job.next.load() >= job.pieces) {
            jobs_.pop_front();  // every piece taken; the owner waits for the rest
            continue;
        }
        ++job.helpersOn;
        g.unlock();
        std::exception_ptr failure;
        const int done = work(job, failure);
        g.lock();
        job.finished += done;
        if (failure && !job.failure)
            job.failure = failure;
        --job.helpersOn;
        if (auto at = std::find(jobs_.begin(), jobs_.end(), &job); at != jobs_.end())
            jobs_.erase(at);
        if (job.finished == job.pieces && job.helpersOn == 0)
            jobFinished_.notify_all();
    }
}

RowBands::RowBands(int rows, int threads, int minRows) : rows_(std::max(rows, 0)) {
    const int perThread = 4;
    pieces_ = std::clamp(rows_ / std::max(minRows, 1), 1, std::max(1, threads * perThread));
    if (threads <= 1)
        pieces_ = 1;
}

int RowBands::first(int band) const {
    return static_cast<int>(static_cast<int64_t>(rows_) * band / pieces_);
}

}  // namespace lumopci
