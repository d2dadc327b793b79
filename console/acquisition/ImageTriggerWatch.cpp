#include "ImageTriggerWatch.h"

#include <lumopci.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "ArmArithmetic.h"
#include "ChangeDetector.h"

namespace acquisition {

namespace {

// A buffer this close to being written over is not read: the grabber may be
// writing it while it is copied.
constexpr int kRingMargin = 2;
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
    std::vector<std::uint8_t> previous(pixels), current(pixels);
    const int first = ring_.first, last = ring_.last;
    auto inRing = [&](int b) { return b >= first && b <= last; };
    auto setPhase = [&](Phase to) {
        Phase p = Phase::Watching;
        phase_.compare_exchange_strong(p, to);
    };

    // The buffer captured now is the first one the next is compared with.
    int compared = pxd_capturedBuffer(ring_.unit);
    if (pixels == 0 || !inRing(compared) || !readRegion(compared, previous.data())) {
        setPhase(inRing(compared) || pixels == 0 ? Phase::Failed : Phase::Gone);
        return;
    }
    auto lastLook = Clock::now();
    // Frames the ring may have moved on since the last look, by the clock: a
    // look that came a whole ring later cannot tell from the buffer number.
    auto framesByClock = [&](Clock::time_point now) {
        return std::chrono::duration<double>(now - lastLook).count() * ring_.frameRate;
    };
    // Gives up the buffers that may have been written over and goes on with
    // the newest one, compared with the last buffer compared: a change that
    // began among the lost buffers and still shows is found at the newest,
    // rather than taken as the picture to compare with.
    auto fallBehind = [&](int newest, double lost) {
        fellBehind_ = true;
        skipped_ += static_cast<std::uint64_t>(std::max(0.0, lost - 1));
        compared = newest == first ? last : newest - 1;
    };
    const auto started = Clock::now();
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
            fallBehind(newest, std::max<double>(behind, byClock));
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
            lastLook = afterTime;
            if (!inRing(after)) {
                setPhase(Phase::Gone);
                return;
            }
            fallBehind(after, behindAfter);
            continue;
        }
        compared = next;
        ++compared_;
        if (detector.Differs(previous.data(), current.data())) {
            endCapture(next, after);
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
