// The image trigger's worker: a thread that follows an armed ring capture
// (pxd_capturedBuffer on the watched camera's board), reads the region of
// every newly captured buffer (pxd_readuchar), compares it with the buffer
// before it, and, at the first buffer whose change crosses the threshold,
// ends the capture of every armed camera the way the grabber's end trigger
// would have had it come at that buffer.
//
// The contract with the grabber. Armed, the boards capture into the ring
// of n buffers and stop by themselves d frames after a change of the master
// board's trigger input: the trigger frame is then the newest of the n - d
// frames before it, and d frames follow it. A detection comes after the
// buffer it found (the buffer must be captured before it can be read), so
// it cannot change the trigger input at that buffer. The watch therefore
// ends the capture itself, as the software trigger does: it counts the
// frames the ring moves on after the detected buffer b and stops all
// boards (pxd_goUnLive) when the d-th has come. The ring then holds b, the
// d frames after it and the n - d - 1 frames before it, as a trigger input
// at b would have left it; frame 0 is b however late the detection came.
// A detection later than d frames (the trigger position "End", or a
// detector that fell that far behind) stops the capture at once: the frames
// captured after b push out as many of the oldest frames. The window numbers
// the recording from the frames the ring actually moved on after b
// (FramesAfter), so frame 0 stays on b in every case.
//
// Keeping up. Every buffer is compared with the one before it, however far
// detection falls behind, as long as the ring has not written over it; how
// far the ring is ahead of the buffer being read is followed from one look
// at the ring to the next (RingFollower), as the buffer number alone cannot
// tell a ring that went round. A watch that fell nearly a whole ring behind
// (or was not run for as long as the ring takes to go round) cannot compare
// the buffers after the last one it compared: it catches up. It reads the
// oldest buffer the ring keeps for a while yet (KeptAtCatchUp buffers
// before the newest) and the newest, and ChangeFinder judges the gap: a
// change found across it counts only as a lasting change whose start was
// lost (the region still for a stretch before the gap and again for a
// stretch from the oldest kept buffer on; frame 0 on the oldest kept
// buffer, or the oldest the ring still holds that shows it); a scene that
// was or goes on changing slowly does not count. When the ring shows a
// change from the oldest kept buffer to the newest, the comparisons go on
// from the oldest kept one, each with the one before it, so a change that
// starts among the buffers still in the ring is found frame-exact; when it
// held still, the newest becomes the reference at once.
// The watch reports that it fell behind (FellBehind), once, so the window
// can say so.
//
// The watch touches nothing but the grabber and its own atomics; the window
// reads its phase and figures while it runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "ImageTriggerRing.h"
#include "tools/RubberBand.h"

namespace acquisition {

struct WatchedRing {
    int unit = 1;             // unit mask of the watched camera's board
    int allMask = 1;          // every armed camera: all are stopped together
    int first = 1, last = 1;  // buffers of the segment
    int framesAfter = 0;      // d, the post-trigger count
    double frameRate = 500;   // frames per second
};

struct WatchedRegion {
    tools::PixelRect area;  // in the pixels of a captured frame
    int level = 32;
    int areaPercent = 5;
};

class ImageTriggerWatch {
  public:
    enum class Phase {
        Watching,   // comparing buffers
        Ending,     // a change was found; the watch waits for the frames after it
        Ended,      // the watch stopped the capture
        Gone,       // the capture ended otherwise (trigger input, Stop, a board gone)
        Withdrawn,  // taken off before it found a change (the Trigger button)
        Failed,     // the region could not be read
    };

    // What the watch has done, for the log and for measurements.
    struct Figures {
        std::uint64_t compared = 0;  // buffers compared with the one before
        std::uint64_t skipped = 0;   // buffers written over before they could be read
        int delay = -1;              // buffers captured after the detected one by its detection
        int maxBehind = 0;           // most buffers ever waiting to be compared
        double cpuSeconds = 0;       // processor time of the watch's thread
    };

    // holdBack: buffers the watch stays behind the newest one before it
    // compares (0: as soon as they are captured); stallMs: how long the
    // watch rests after its first look, as a thread the system does not run
    // for a while; stallForMs: for that long from its start it rests as long
    // again whenever it has compared every buffer captured, as a thread a
    // loaded machine runs only now and then. Tests and measurements use
    // them to make detection late on purpose.
    ImageTriggerWatch(const WatchedRing &ring, const WatchedRegion &region, int holdBack = 0,
                      int stallMs = 0, int stallForMs = 0);
    ~ImageTriggerWatch();
    ImageTriggerWatch(const ImageTriggerWatch &) = delete;
    ImageTriggerWatch &operator=(const ImageTriggerWatch &) = delete;

    // Starts watching from the buffer captured now.
    void Start();
    Phase CurrentPhase() const { return phase_.load(); }
    // Takes the watch off if it has not found a change yet: true then. False
    // when it has (it ends the capture itself; the caller leaves it to it).
    bool Withdraw();
    // Ends the thread at once, whatever it is doing, and waits for it.
    void Abort();
    // Waits for the thread to end (after the capture ended).
    void Join();

    bool FellBehind() const { return fellBehind_.load(); }
    // The detected buffer (from Ending on) and, once Ended, the frames the
    // ring moved on after it until the capture stopped.
    int TriggerBuffer() const { return triggerBuffer_.load(); }
    int FramesAfter() const { return framesAfter_.load(); }
    Figures GetFigures() const;

  private:
    using Clock = std::chrono::steady_clock;
    void run();
    void stall() const;
    void endCapture(int detected, int newest);
    bool readRegion(int buffer, std::uint8_t *into) const;
    bool aborted() const { return abort_.load(); }
    // Sleeps about `frames` frame periods, at most a few milliseconds so an
    // abort is seen soon.
    void restFrames(double frames) const;

    const WatchedRing ring_;
    const WatchedRegion region_;
    const int holdBack_;
    const int stallMs_;
    const int stallForMs_;
    const int n_;
    std::thread thread_;
    std::atomic<Phase> phase_{Phase::Watching};
    std::atomic<bool> abort_{false};
    std::atomic<bool> fellBehind_{false};
    std::atomic<int> triggerBuffer_{0};
    std::atomic<int> framesAfter_{0};
    std::atomic<std::uint64_t> compared_{0};
    std::atomic<std::uint64_t> skipped_{0};
    std::atomic<int> delay_{-1};
    std::atomic<int> maxBehind_{0};
    std::atomic<double> cpuSeconds_{0};
};

}  // namespace acquisition
