// The image trigger's watch on real ring captures of the simulated boards:
//   image-trigger [SECONDS]
// For a 256 x 256 and a whole-frame region, on the 512 model at its full
// rate (2250 frames/s) and the 1280 model at 500 frames/s: the processor
// time of the watch's thread per compared buffer, split into reading the
// region from the grabber (pxd_readuchar) and comparing it, whether every
// buffer was compared (the capture rate kept) and the rate one core could
// keep at that cost. Then the detection delay: a flash in the region, ten
// times at each rate, and the buffers captured after the flashed one by the
// time the watch saw it (it also checks that the buffer found holds the
// first flashed capture).
#include <lumopci.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchCommand.h"
#include "acquisition/ChangeDetector.h"
#include "acquisition/ImageTriggerWatch.h"

namespace {

using acquisition::ImageTriggerWatch;
using Clock = std::chrono::steady_clock;

constexpr int kRing = 2000;

struct Model {
    const char *name;
    const char *ini;
    int width, height;
    double rate;
};
constexpr Model k512{"512 model", "[board1]\nmodel=512\n", 416, 512, 2250};
constexpr Model k1280{"1280 model", "", 1280, 1024, 500};

double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

int startRing(int framesAfter) {
    return pxd_goLiveSeqTrig(1, 1, kRing, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1,
                             framesAfter, 0, 0, 0, 0, 0, 0);
}

// Opens the library on a model; the INI file lives in dir.
bool open(const Model &m, const QTemporaryDir &dir) {
    const QString ini = dir.filePath(QStringLiteral("bench.ini"));
    FILE *f = std::fopen(ini.toLocal8Bit().constData(), "w");
    if (!f)
        return false;
    std::fputs(m.ini, f);
    std::fclose(f);
    setenv("LUMOPCI_CONFIG", ini.toLocal8Bit().constData(), 1);
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the library\n");
        return false;
    }
    return true;
}

// Processor time of reading and of comparing one region, on this thread,
// over buffers of the ring.
void splitCost(const tools::PixelRect &r, double &readUs, double &compareUs) {
    const size_t bytes = static_cast<size_t>(r.Right - r.Left) * (r.Bottom - r.Top);
    std::vector<std::uint8_t> a(bytes), b(bytes);
    const int reads = 200;
    double t0 = cpuNow();
    for (int i = 0; i < reads; ++i)
        pxd_readuchar(1, 1 + i % kRing, r.Left, r.Top, r.Right, r.Bottom, (i % 2 ? a : b).data(),
                      bytes, "RAW");
    readUs = (cpuNow() - t0) / reads * 1e6;
    // The worst case: every pixel counted (no early end at the area).
    const acquisition::ChangeDetector d(bytes, 255, 100);
    const int compares = 2000;
    int differs = 0;
    t0 = cpuNow();
    for (int i = 0; i < compares; ++i)
        differs += d.Differs(a.data(), b.data());
    compareUs = (cpuNow() - t0) / compares * 1e6;
    if (differs < 0)
        std::printf("?");
}

int measureCost(const Model &m, const tools::PixelRect &r, const char *what, double seconds) {
    QTemporaryDir dir;
    if (!open(m, dir))
        return 1;
    if (startRing(0) != 0) {
        std::fprintf(stderr, "capture did not start\n");
        pxd_PIXCIclose();
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Level 255 and 100 %: nothing triggers, every pixel is counted.
    acquisition::WatchedRing ring{1, 1, 1, kRing, 0, m.rate};
    ImageTriggerWatch watch(ring, {r, 255, 100});
    const auto t0 = Clock::now();
    watch.Start();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    watch.Withdraw();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const ImageTriggerWatch::Figures f = watch.GetFigures();
    double readUs = 0, compareUs = 0;
    splitCost(r, readUs, compareUs);
    pxd_goUnLive(1);
    pxd_PIXCIclose();
    const double perBuffer = f.compared ? f.cpuSeconds / f.compared * 1e6 : 0;
    // Kept up: nothing written over before it was compared, and the buffers
    // compared came at the capture rate (a watch falling behind slowly has
    // skipped nothing yet when the measurement ends, but compares fewer).
    const double comparedRate = f.compared / wall;
    const bool kept = f.skipped == 0 && comparedRate >= 0.97 * m.rate;
    std::printf(
        "%-10s %-22s %5.0f fps  compared %7llu in %.1f s (%6.0f/s), skipped %llu, "
        "most behind %d\n",
        m.name, what, m.rate, static_cast<unsigned long long>(f.compared), wall, comparedRate,
        static_cast<unsigned long long>(f.skipped), f.maxBehind);
    std::printf(
        "%-33s CPU %7.1f us per compared buffer (read %.1f, compare %.1f): %s; one core "
        "keeps up to %.0f fps\n",
        "", perBuffer, readUs, compareUs, kept ? "every buffer compared" : "FELL BEHIND",
        perBuffer > 0 ? 1e6 / perBuffer : 0.0);
    return 0;
}

// The capture number the stamp of a buffer says (the top-left 32 blocks).
uint32_t stampOf(int buffer, int width) {
    const int perRow = std::max(1, width / 8);
    const int rows = (32 + perRow - 1) / perRow * 8;
    std::vector<std::uint8_t> corner(static_cast<size_t>(width) * rows);
    pxd_readuchar(1, buffer, 0, 0, width, rows, corner.data(), corner.size(), "RAW");
    uint32_t v = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const int x = (bit % perRow) * 8 + 4, y = (bit / perRow) * 8 + 4;
        if (corner[static_cast<size_t>(y) * width + x] >= 128)
            v |= 1u << bit;
    }
    return v;
}

int measureDelay(const Model &m, const QString &ctl) {
    QTemporaryDir dir;
    setenv("LUMOPCI_CONTROL", dir.filePath(QStringLiteral("ctl.sock")).toLocal8Bit().constData(),
           1);
    if (!open(m, dir))
        return 1;
    const int x = m.width * 3 / 4 - 64, y = m.height * 3 / 4 - 64;
    // 256 x 256 around the flash, inside the frame.
    const int left = std::min(x - 64, m.width - 256), top = std::min(y - 64, m.height - 256);
    const tools::PixelRect region{left, top, left + 256, top + 256};
    std::vector<int> delays;
    int wrong = 0;
    for (int trial = 0; trial < 10; ++trial) {
        if (startRing(kRing - 1) != 0) {
            std::fprintf(stderr, "capture did not start\n");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ImageTriggerWatch watch({1, 1, 1, kRing, 100, m.rate}, {region, 32, 5});
        watch.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 37 * trial % 100));
        QProcess flash;
        flash.start(ctl, {QStringLiteral("flash"), QStringLiteral("1"), QStringLiteral("50")});
        flash.waitForFinished(10000);
        const QString said = QString::fromLocal8Bit(flash.readAllStandardOutput()).trimmed();
        const uint32_t flashed = said.section(u' ', 3, 3).toUInt();
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (watch.CurrentPhase() == ImageTriggerWatch::Phase::Watching && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        watch.Join();
        const ImageTriggerWatch::Figures f = watch.GetFigures();
        if (watch.CurrentPhase() == ImageTriggerWatch::Phase::Ended) {
            delays.push_back(f.delay);
            if (stampOf(watch.TriggerBuffer(), m.width) != flashed)
                ++wrong;
        } else {
            ++wrong;
        }
        pxd_goUnLive(1);
    }
    pxd_PIXCIclose();
    std::sort(delays.begin(), delays.end());
    if (delays.empty()) {
        std::printf("%-10s detection delay: no detection (%s)\n", m.name, qPrintable(ctl));
        return 1;
    }
    std::printf(
        "%-10s %5.0f fps  detection delay in buffers: min %d, median %d, max %d over %zu "
        "flashes; frame 0 %s\n",
        m.name, m.rate, delays.front(), delays[delays.size() / 2], delays.back(), delays.size(),
        wrong == 0 ? "on the first flashed capture every time" : "WRONG IN SOME TRIALS");
    return wrong == 0 ? 0 : 1;
}

int benchImageTrigger(double seconds) {
    int rc = 0;
    rc |= measureCost(k512, {80, 128, 336, 384}, "256 x 256 region", seconds);
    rc |= measureCost(k512, {0, 0, 416, 512}, "whole 416 x 512 frame", seconds);
    rc |= measureCost(k1280, {800, 700, 1056, 956}, "256 x 256 region", seconds);
    rc |= measureCost(k1280, {0, 0, 1280, 1024}, "whole 1280 x 1024 frame", seconds);
    const QString ctl = QCoreApplication::applicationDirPath() + QStringLiteral("/lumopci-ctl");
    rc |= measureDelay(k512, ctl);
    rc |= measureDelay(k1280, ctl);
    return rc;
}

const bench::Registration imageTriggerCommand{
    {"image-trigger", "[SECONDS]",
     "image trigger: CPU per compared buffer, rate kept, detection delay",
     [](const std::vector<std::string> &args) {
         const double seconds = args.empty() ? 5.0 : std::max(0.5, std::atof(args[0].c_str()));
         return benchImageTrigger(seconds);
     }}};

}  // namespace
