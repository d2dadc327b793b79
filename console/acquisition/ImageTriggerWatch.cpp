#include "ImageTriggerWatch.h"

#include <lumopci.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "ArmArithmetic.h"
#include "ChangeDetector.h"
#include "ChangeFinder.h"
#include "ImageTriggerRing.h"

namespace acquisition {

namespace {

// The longest rest between two looks at the ring, so a watch that is taken
// off ends soon and a rest never spans a whole small ring.
constexpr double kLongestRestSeconds = 0.002;
constexpr double kShortestRestSeconds = 0.0001;
// Frames before the stop that the watch follows without resting.
constexpr int kSpinFrames = 3;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

}  // namespace

ImageTriggerWatch::ImageTriggerWatch(const WatchedRing &ring, const WatchedRegion &region,
                                     int holdBack, int stallMs, int stallForMs)
    : ring_(ring),
      region_(region),
      holdBack_(std::max(0, holdBack)),
      stallMs_(std::max(0, stallMs)),
      stallForMs_(std::max(0, stallForMs)),
      n_(std::max(1, ring.last - ring.first + 1)) {}

ImageTriggerWatch::~ImageTriggerWatch() {
    Abort();
}

void ImageTriggerWatch::Start() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

bool ImageTriggerWatch::Withdraw() {
    Phase p = Phase::Watching;
    if (!phase_.compare_exchange_strong(p, Phase::Withdrawn) &&
        (p == Phase::Ending || p == Phase::Ended))
        return false;
    Join();
    return true;
}

void ImageTriggerWatch::Abort() {
    abort_ = true;
    Join();
}

void ImageTriggerWatch::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

ImageTriggerWatch::Figures ImageTriggerWatch::GetFigures() const {
    Figures f;
    f.compared = compared_.load();
    f.skipped = skipped_.load();
    f.delay = delay_.load();
    f.maxBehind = maxBehind_.load();
    f.cpuSeconds = cpuSeconds_.load();
    return f;
}

bool ImageTriggerWatch::readRegion(int buffer, std::uint8_t *into) const {
    const tools::PixelRect &a = region_.area;
    const auto bytes =
        static_cast<size_t>(a.Right - a.Left) * static_cast<size_t>(a.Bottom - a.Top);
    return pxd_readuchar(ring_.unit, buffer, a.Left, a.Top, a.Right, a.Bottom, into, bytes,
                         "RAW") == static_cast<int>(bytes);
}

void ImageTriggerWatch::restFrames(double frames) const {
    const double rate = ring_.frameRate > 0 ? ring_.frameRate : 1;
    const double seconds = std::clamp(frames / rate, kShortestRestSeconds, kLongestRestSeconds);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void ImageTriggerWatch::stall() const {
    // In short rests, so that an Abort ends it at once.
    for (const auto end = Clock::now() + std::chrono::milliseconds(stallMs_);
         !aborted() && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void ImageTriggerWatch::run() {
    const double cpuAtStart = threadCpuSeconds();
    struct CpuOnExit {
        const ImageTriggerWatch *watch;
        double start;
        ~CpuOnExit() {
            const_cast<ImageTriggerWatch *>(watch)->cpuSeconds_ = threadCpuSeconds() - start;
        }
    } cpu{this, cpuAtStart};

    const tools::PixelRect &a = region_.area;
    const auto pixels =
        static_cast<size_t>(std::max(0, a.Right - a.Left)) * std::max(0, a.Bottom - a.Top);
    const ChangeDetector detector(pixels, region_.level, region_.areaPercent);
    const int kept = KeptAtCatchUp(n_, ring_.frameRate);
    ChangeFinder finder(detector, kept);
    RingFollower ring(ring_.first, ring_.last, ring_.frameRate);
    std::vector<std::uint8_t> previous(pixels), current(pixels), newestPixels(pixels);
    auto inRing = [&](int b) { return b >= ring_.first && b <= ring_.last; };
    auto setPhase = [&](Phase to) {
        Phase p = Phase::Watching;
        phase_.compare_exchange_strong(p, to);
    };
    const auto started = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    // A look at the ring; false when the capture is gone.
    auto look = [&] {
        const int newest = pxd_capturedBuffer(ring_.unit);
        if (!inRing(newest)) {
            setPhase(Phase::Gone);
            return false;
        }
        ring.Look(newest, seconds());
        return true;
    };

    // The buffer captured now is the first one the next is compared with;
    // the pre-trigger part of the ring before it shows whether the region
    // was still until then.
    int compared = pxd_capturedBuffer(ring_.unit);
    ring.Start(compared, seconds());
    if (pixels == 0 || !inRing(compared) || !readRegion(compared, previous.data())) {
        setPhase(inRing(compared) || pixels == 0 ? Phase::Failed : Phase::Gone);
        return;
    }
    const int history = std::min(kept, n_ - ring_.framesAfter - 1);
    const bool earlierRead =
        history > 0 && readRegion(ring.Back(compared, history), current.data());
    finder.Begin(previous.data(), earlierRead ? current.data() : previous.data());

    // The buffer a change is found at; for a change whose start was lost,
    // the oldest of those that show it that the ring still holds. Its age
    // is counted through the latest of them, which was just read: less than
    // a ring from either end.
    auto foundAt = [&](const ChangeFinder::Finding &f) {
        const int latestAge = ring.Advanced(f.latest, ring.Newest());
        if (!f.lost || ring.Advanced(f.buffer, f.latest) + latestAge <= ring.Readable())
            return f.buffer;
        return latestAge <= ring.Readable() ? ring.Back(ring.Newest(), ring.Readable()) : f.latest;
    };
    // The ring wrote over buffers after the last one compared (or may have:
    // the watch was not run for as long as it takes to go round). The watch
    // reads the oldest buffer the ring keeps a while yet and the newest, lets
    // the finder judge the gap, and goes on from the one it says. False when
    // the watch is done (a change found, the capture gone).
    auto catchUp = [&]() {
        fellBehind_ = true;
        for (int keep = kept;; keep /= 2) {
            if (aborted() || !look())
                return false;
            const int newest = ring.Newest(), lostFrames = std::max(1, ring.Age() - keep);
            const int ageBefore = ring.Age();
            const int oldest = ring.Back(newest, keep);
            if (!readRegion(oldest, current.data())) {
                setPhase(Phase::Failed);
                return false;
            }
            if (!look())
                return false;
            // The ring may have reached the oldest while it was read: a
            // younger one then (a watch this slow goes on from the newest).
            const int oldestAge = keep + ring.Age() - ageBefore;
            if (keep > 0 && ring.Overtaken(oldestAge))
                continue;
            if (!readRegion(newest, newestPixels.data())) {
                setPhase(Phase::Failed);
                return false;
            }
            skipped_ += static_cast<std::uint64_t>(lostFrames - 1);
            const auto judged =
                finder.AcrossGap(previous.data(), lostFrames, current.data(), oldest,
                                 newestPixels.data(), newest, ring.Advanced(oldest, newest));
            if (judged.fromNewest) {
                compared = newest;
                ring.Rebase(ring.Age() - ageBefore);
                previous.swap(newestPixels);
            } else {
                compared = oldest;
                ring.Rebase(oldestAge);
                previous.swap(current);
            }
            if (judged.found) {
                endCapture(foundAt(*judged.found), ring.Newest());
                return false;
            }
            return true;
        }
    };
    stall();

    while (!aborted() && phase_.load() == Phase::Watching) {
        if (!look())
            return;
        maxBehind_ = std::max(maxBehind_.load(), std::min(ring.Age(), n_));
        // The next buffer is ring.Age() - 1 behind.
        if (ring.Overtaken(ring.Age() - 1)) {
            if (!catchUp())
                return;
            continue;
        }
        if (ring.Age() <= holdBack_) {
            // Nothing new: a ring that stopped was ended by someone else.
            if (pxd_goneLive(ring_.unit, 0) <= 0) {
                setPhase(Phase::Gone);
                return;
            }
            if (Clock::now() - started < std::chrono::milliseconds(stallForMs_))
                stall();
            else
                restFrames(holdBack_ - ring.Age() + 0.5);
            continue;
        }
        const int next = compared == ring_.last ? ring_.first : compared + 1;
        if (!readRegion(next, current.data())) {
            setPhase(Phase::Failed);
            return;
        }
        // The copy counts only if the ring did not reach the buffer meanwhile.
        if (!look())
            return;
        if (ring.Overtaken(ring.Age() - 1)) {
            if (!catchUp())
                return;
            continue;
        }
        const int before = compared;
        compared = next;
        ring.Compared();
        ++compared_;
        if (const auto found = finder.Next(previous.data(), current.data(), next, before)) {
            endCapture(foundAt(*found), ring.Newest());
            return;
        }
        previous.swap(current);
    }
}

void ImageTriggerWatch::endCapture(int detected, int newest) {
    Phase p = Phase::Watching;
    if (!phase_.compare_exchange_strong(p, Phase::Ending))
        return;  // withdrawn meanwhile: the Trigger button came first
    triggerBuffer_ = detected;
    const int first = ring_.first, last = ring_.last, d = ring_.framesAfter;
    int advanced = BuffersAdvanced(detected, newest, first, last);
    delay_ = advanced;
    // A capture that stops moving on is stopped after a while, as the
    // software trigger's is.
    const double rate = ring_.frameRate > 0 ? ring_.frameRate : 1;
    const auto limit = std::chrono::duration<double>(2.0 * d / rate + 1.0);
    const auto began = Clock::now();
    int position = newest;
    while (advanced < d && !aborted() && Clock::now() - began < limit) {
        if (pxd_goneLive(ring_.unit, 0) <= 0) {
            phase_ = Phase::Gone;  // the trigger input or Stop ended it first
            return;
        }
        // The last frames are waited for without giving the processor up:
        // a thread that rests then may wake a frame too late.
        const int remaining = d - advanced;
        if (remaining > kSpinFrames)
            restFrames(remaining - kSpinFrames + 0.5);
        const int now = pxd_capturedBuffer(ring_.unit);
        if (now >= first && now <= last) {
            advanced += BuffersAdvanced(position, now, first, last);
            position = now;
        }
    }
    if (aborted())
        return;
    pxd_goUnLive(ring_.allMask);
    // Frames that came between the last look and the stop are after b too.
    const int stoppedAt = pxd_capturedBuffer(ring_.unit);
    if (stoppedAt >= first && stoppedAt <= last)
        advanced += BuffersAdvanced(position, stoppedAt, first, last);
    framesAfter_ = advanced;
    phase_ = Phase::Ended;
}

}  // namespace acquisition
