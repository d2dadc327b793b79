#include "ImageTriggerWatch.h"

#include <lumopci.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ArmArithmetic.h"
#include "ChangeDetector.h"
#include "ChangeFinder.h"

namespace acquisition {

namespace {

// A buffer this close to being written over is not read: the grabber may be
// writing it while it is copied.
constexpr int kRingMargin = 2;
// The longest rest between two looks at the ring, so a watch that is taken
// off ends soon and a rest never spans a whole small ring.
constexpr double kLongestRestSeconds = 0.002;
constexpr double kShortestRestSeconds = 0.0001;
// The ring's time a catch-up leaves before the oldest buffer it keeps.
constexpr double kCatchUpSlackSeconds = 0.01;
// Frames before the stop that the watch follows without resting.
constexpr int kSpinFrames = 3;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

}  // namespace

int KeptAtCatchUp(int ringBuffers, double frameRate) {
    const int reachable = ringBuffers - 1 - kRingMargin;
    const int slack = std::clamp(static_cast<int>(std::lround(frameRate * kCatchUpSlackSeconds)),
                                 kRingMargin, std::max(kRingMargin, reachable / 2));
    return std::max(0, reachable - slack);
}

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
    std::vector<std::uint8_t> previous(pixels), current(pixels), newestPixels(pixels);
    const int first = ring_.first, last = ring_.last;
    auto inRing = [&](int b) { return b >= first && b <= last; };
    auto back = [&](int b, int count) { return first + ((b - first - count) % n_ + n_) % n_; };
    auto setPhase = [&](Phase to) {
        Phase p = Phase::Watching;
        phase_.compare_exchange_strong(p, to);
    };

    // The buffer captured now is the first one the next is compared with;
    // the pre-trigger part of the ring before it shows whether the region
    // was still until then.
    int compared = pxd_capturedBuffer(ring_.unit);
    if (pixels == 0 || !inRing(compared) || !readRegion(compared, previous.data())) {
        setPhase(inRing(compared) || pixels == 0 ? Phase::Failed : Phase::Gone);
        return;
    }
    const int history = std::min(kept, n_ - ring_.framesAfter - 1);
    const bool earlierRead = history > 0 && readRegion(back(compared, history), current.data());
    finder.Begin(previous.data(), earlierRead ? current.data() : previous.data());
    const auto started = Clock::now();
    auto lastLook = started;
    // Frames the ring may have moved on since the last look, by the clock: a
    // look that came a whole ring later cannot tell from the buffer number.
    auto framesByClock = [&](Clock::time_point now) {
        return std::chrono::duration<double>(now - lastLook).count() * ring_.frameRate;
    };
    // The buffer a change is found at; for a change whose start was lost,
    // the oldest of those that show it that the ring still holds. Its age
    // is counted through the latest of them, which was just read: less than
    // a ring from either end.
    const int readable = n_ - 1 - kRingMargin;
    auto foundAt = [&](const ChangeFinder::Finding &f, int newest) {
        const int latestAge = BuffersAdvanced(f.latest, newest, first, last);
        if (!f.lost || BuffersAdvanced(f.buffer, f.latest, first, last) + latestAge <= readable)
            return f.buffer;
        return latestAge <= readable ? back(newest, readable) : f.latest;
    };
    // The ring wrote over buffers after the last one compared (or may have:
    // the watch was not run for as long as it takes to go round). The watch
    // reads the oldest buffer the ring keeps a while yet and the newest, lets
    // the finder judge the gap, and goes on from the oldest kept one. False
    // when the watch is done (a change found, the capture gone).
    auto catchUp = [&](double lost) {
        fellBehind_ = true;
        for (int keep = kept;; keep /= 2) {
            if (aborted())
                return false;
            const int newest = pxd_capturedBuffer(ring_.unit);
            const auto looked = Clock::now();
            const int oldest = back(newest, keep);
            if (!inRing(newest) || !readRegion(oldest, current.data())) {
                setPhase(inRing(newest) ? Phase::Failed : Phase::Gone);
                return false;
            }
            const int after = pxd_capturedBuffer(ring_.unit);
            lastLook = Clock::now();
            if (!inRing(after)) {
                setPhase(Phase::Gone);
                return false;
            }
            // The ring may have reached the oldest while it was read: a
            // younger one then (a watch this slow goes on from the newest).
            const double readFrames =
                std::chrono::duration<double>(lastLook - looked).count() * ring_.frameRate;
            if (keep > 0 && (BuffersAdvanced(oldest, after, first, last) >= n_ - kRingMargin ||
                             keep + readFrames >= n_ - kRingMargin))
                continue;
            if (!readRegion(newest, newestPixels.data())) {
                setPhase(Phase::Failed);
                return false;
            }
            skipped_ += static_cast<std::uint64_t>(std::max(0.0, lost - keep - 1));
            const int span = BuffersAdvanced(oldest, newest, first, last);
            const auto found = finder.AcrossGap(previous.data(), current.data(), oldest,
                                                newestPixels.data(), newest, span);
            compared = oldest;
            previous.swap(current);
            if (found) {
                const int captured = pxd_capturedBuffer(ring_.unit);
                const int now = inRing(captured) ? captured : after;
                endCapture(foundAt(*found, now), now);
                return false;
            }
            return true;
        }
    };
    stall();

    while (!aborted() && phase_.load() == Phase::Watching) {
        const int newest = pxd_capturedBuffer(ring_.unit);
        const auto now = Clock::now();
        if (!inRing(newest)) {
            setPhase(Phase::Gone);
            return;
        }
        const int behind = BuffersAdvanced(compared, newest, first, last);
        maxBehind_ = std::max(maxBehind_.load(), behind);
        const double byClock = framesByClock(now);
        lastLook = now;
        if (behind >= n_ - kRingMargin || byClock >= n_ - kRingMargin) {
            if (!catchUp(std::max<double>(behind, byClock)))
                return;
            continue;
        }
        if (behind <= holdBack_) {
            // Nothing new: a ring that stopped was ended by someone else.
            if (pxd_goneLive(ring_.unit, 0) <= 0) {
                setPhase(Phase::Gone);
                return;
            }
            if (Clock::now() - started < std::chrono::milliseconds(stallForMs_))
                stall();
            else
                restFrames(holdBack_ - behind + 0.5);
            continue;
        }
        const int next = compared == last ? first : compared + 1;
        if (!readRegion(next, current.data())) {
            setPhase(Phase::Failed);
            return;
        }
        // The copy counts only if the ring did not reach the buffer meanwhile.
        const int after = pxd_capturedBuffer(ring_.unit);
        const auto afterTime = Clock::now();
        const int behindAfter = BuffersAdvanced(compared, after, first, last);
        if (!inRing(after) || behindAfter >= n_ - kRingMargin ||
            framesByClock(afterTime) >= n_ - kRingMargin) {
            if (!inRing(after)) {
                setPhase(Phase::Gone);
                return;
            }
            const double lost = std::max<double>(behindAfter, framesByClock(afterTime));
            lastLook = afterTime;
            if (!catchUp(lost))
                return;
            continue;
        }
        const int before = compared;
        compared = next;
        ++compared_;
        if (const auto found = finder.Next(previous.data(), current.data(), next, before)) {
            endCapture(foundAt(*found, after), after);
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
