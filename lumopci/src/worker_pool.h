// A small set of helper threads, started once with the library, that share
// the rows of a picture with the thread asking for it: rendering and making
// a frame split their rows into pieces, and the caller and the helpers take
// the pieces until none are left. Several callers may run at once; each
// waits only for its own pieces, and works on them itself while the helpers
// are busy elsewhere, so no call waits for a helper that has not started.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumopci {

class WorkerPool {
  public:
    // helpers threads besides the callers; 0 runs everything on the caller.
    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // The helpers that suit this machine: one less than the cores the
    // process may use, at most 3.
    static int helpersForThisMachine();

    // Threads that may work on one call: the helpers and the caller.
    int threads() const { return static_cast<int>(helpers_.size()) + 1; }

    // Runs piece(0) .. piece(pieces - 1), each exactly once and in any order
    // and thread, and returns when all have finished. When pieces throw, the
    // others still run and the first exception is thrown here afterwards.
    void run(int pieces, const std::function<void(int)> &piece);

  private:
    struct Job;
    void helperLoop();
    static int work(Job &job, std::exception_ptr &failure);

    std::mutex mutex_;
    std::condition_variable jobWaiting_, jobFinished_;
    std::deque<Job *> jobs_;  // jobs with pieces nobody has taken yet
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

// Rows [0, rows) in about equal bands for a pool: pieces() bands, band(i)
// the rows of band i. Bands are at least minRows high, and a few per thread,
// so a helper that is late costs little.
class RowBands {
  public:
    RowBands(int rows, int threads, int minRows = 16);
    int pieces() const { return pieces_; }
    int first(int band) const;
    int end(int band) const { return first(band + 1); }

  private:
    int rows_, pieces_;
};

}  // namespace lumopci
