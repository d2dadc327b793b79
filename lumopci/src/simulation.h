// The open library: the boards selected at open, the capture engine with its
// clock thread, and every operation of the C interface on them. All state is
// guarded by one lock; frame pixels are made and rendered outside it, their
// rows shared with a few helper threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "capture_engine.h"
#include "config.h"
#include "frame_cache.h"
#include "read_ahead.h"
#include "worker_pool.h"

namespace lumopci {

struct BoardStatus {
    int board = 0;  // from 1
    HeadModel model = HeadModel::M1280;
    bool colour = true;
    bool plugged = true;
    bool answers = true;
    bool slave = false;
    uint64_t bytesReceived = 0;   // bytes the head got over its serial line
    uint64_t protocolErrors = 0;  // those that are no command
    bool live = false;
    int capturedBuffer = 0;
    uint32_t captureCount = 0;
    uint32_t lastTriggerCapture = 0;
    uint64_t snapsServed = 0;
    uint64_t rendersServed = 0;
    int triggerInput = 0;
    SensorTiming timing;
    int gainCode = 0;  // register 18
    std::array<int, 16> dacCodes{};
    std::array<uint8_t, 64> registers{};
    int frameWidth = 0, frameHeight = 0, buffers = 0;
    size_t rawBuffersHeld = 0;
    bool memoryFile = false;
};

class Simulation {
  public:
    using Clock = std::chrono::steady_clock;

    // Opens the boards of mask with memoryMiB of frame memory each (less where
    // the configuration says so). Null with the reason in error when a
    // board's memory file cannot be used; notices about memory files that
    // were laid out anew go to standard error.
    static std::unique_ptr<Simulation> open(const SimConfig &config, int mask, long memoryMiB,
                                            std::string &error);
    ~Simulation();
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    int serialConfigure(int mask, double baud, int bits, int parity, int stopBits);
    int serialWrite(int mask, const char *buf, int cnt);
    int serialRead(int mask, char *buf, int cnt);
    int setVideoSize(int width, int height);
    int imageZdim();
    int goSnap(int mask, int buffer);
    int goUnLive(int mask);
    int capturedBuffer(int mask);
    int goneLive(int mask);
    int getGPIn(int mask);
    int goLiveSeqTrig(int mask, int firstBuffer, int lastBuffer, int framesAfterTrigger);
    int render(int mask, int buffer, Area area, const TargetImage &target, const Rect &rect);
    // The bytes of an area of a buffer as the frame memory holds them, row
    // after row, into out of count bytes; the number of bytes written.
    int readPixels(int mask, int buffer, Area area, uint8_t *out, size_t count);
    int setBalance(int mask, bool dark, const unsigned ref[3], const unsigned target[3],
                   double gamma);
    int saveRaw(int mask, const std::string &path, int firstBuffer, int lastBuffer, long long slot);
    int loadRaw(int mask, const std::string &path, int firstBuffer, int lastBuffer, long long slot);

    // Steering from outside (control tool, tests); board counts from 1.
    // An empty result means done, otherwise it says why not.
    std::string toggleTrigger(int board);
    // Lights rect (sensor pixels; none: kFlashSize square at the centre of
    // the sensor's lower right quarter) for the frames captured from the
    // next one on during the next ms milliseconds; firstCapture is that
    // next frame's capture number.
    static constexpr int kFlashSize = 128;
    std::string flash(int board, std::optional<FlashRect> rect, int ms, uint32_t &firstCapture);
    std::string unplug(int board);
    std::string replug(int board);
    std::vector<BoardStatus> status();
    std::string statusText();

    // The 8-bit frame a buffer holds (tests, raw saves).
    FrameBytes framePixels(int board, int buffer);

    // Frames generated since the library was opened, and those of them
    // asked for ahead of their reader (tests, measurements).
    uint64_t framesMade() const { return cache_.framesMade(); }
    uint64_t framesReadAhead() const { return readAhead_.framesFetched(); }

  private:
    Simulation(const SimConfig &config, Boards boards);
    int boardsOf(int mask, std::vector<Board *> &out);
    Board *singleBoard(int mask, int &error);
    int checkBuffer(const Board &b, int buffer) const;
    double framePeriod(const Board &b) const;
    double sceneTime(Clock::time_point t) const;
    // Wishes for the frame of buffer `next` when it is a stored, generated
    // frame: a reader going through the memory will most likely ask for it.
    // Called with the lock held.
    void readAheadTo(const Board &b, int next);
    std::string steer(int board, const char *what);
    void tick();

    const SimConfig config_;
    const Clock::time_point opened_;
    std::mutex mutex_;
    Boards boards_;
    CaptureEngine engine_;
    // Helpers that share the rows of renders and of frames being made.
    WorkerPool pool_{WorkerPool::helpersForThisMachine()};
    FrameCache cache_{FrameCache::kDefaultBytes, &pool_};
    ReadAhead readAhead_{cache_};

    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread ticker_;
};

}  // namespace lumopci
