// Tracking a recording of the simulated 1280 colour camera at 500 frames a
// second, the way "Track" reads it (only the search boxes rendered):
//   track [FRAMES]
// Captures a ring of FRAMES (800) consecutive frames, then, on one core
// (the process is bound to the first processor it may use), tracks
//  - 1 point and 8 points with a 31-pixel template in a 93-pixel search box,
//    placed on still, textured parts of the set (the colour chart, the floor),
//    over every frame;
//  - the ball with a 141-pixel template in a 423-pixel (three templates) and
//    in a 161-pixel search box, over the frames it is in the picture.
// Prints frames tracked a second (frames of the recording, each with all its
// points) and points tracked a second, by wall-clock and processor time.
#include <lumopci.h>
#include <sched.h>
#include <time.h>

#include <QRect>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchCommand.h"
#include "tracking/CameraPictures.h"
#include "tracking/TemplateMatch.h"
#include "tracking/TrackRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using tracking::TrackPoint;

constexpr int kWidth = 1280, kHeight = 1024;

double processCpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Binds the process to the first processor it may run on.
int bindToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
        }
    return -1;
}

TrackPoint pointAt(tracking::PictureSource &source, int number, int frame, QPointF at,
                   int templateSize, int searchSize) {
    tracking::GreyPicture templ;
    QString error;
    source.Read(frame, tracking::TemplateBox(at, templateSize), templ, error);
    return tracking::NewPoint(number, {frame, at, templateSize, searchSize}, templ);
}

// Still, textured places: the corners of the colour chart's patches and the
// floor tiles, away from the fan and the ball's path; the most textured
// first, at least 48 pixels apart.
std::vector<QPointF> stillPlaces(tracking::PictureSource &source, int count) {
    struct Candidate {
        QPointF at;
        double spread;
    };
    std::vector<Candidate> all;
    auto scan = [&](QRect area) {
        for (int y = area.top(); y <= area.bottom(); y += 8)
            for (int x = area.left(); x <= area.right(); x += 8) {
                tracking::GreyPicture box;
                QString error;
                if (source.Read(0, tracking::TemplateBox(QPointF(x, y), 31), box, error))
                    all.push_back({QPointF(x, y), tracking::Spread(box)});
            }
    };
    scan(QRect(QPoint(900, 110), QPoint(1230, 230)));
    scan(QRect(QPoint(40, 880), QPoint(1240, 990)));
    std::sort(all.begin(), all.end(),
              [](const Candidate &a, const Candidate &b) { return a.spread > b.spread; });
    std::vector<QPointF> chosen;
    for (const Candidate &c : all) {
        if (static_cast<int>(chosen.size()) == count)
            break;
        const bool apart = std::all_of(chosen.begin(), chosen.end(), [&](QPointF o) {
            return std::max(std::abs(o.x() - c.at.x()), std::abs(o.y() - c.at.y())) >= 48;
        });
        if (apart)
            chosen.push_back(c.at);
    }
    return chosen;
}

// The ball's centre on a frame (its red pixels' centroid), if it is wholly
// in the picture.
std::optional<QPointF> ballOn(int buffer) {
    std::vector<std::uint8_t> bgr(3 * static_cast<size_t>(kWidth) * kHeight);
    pxd_dib dib{bgr.data(), kWidth, kHeight, 3 * kWidth};
    if (pxd_renderStretchDIBits(1, buffer, 0, 0, -1, -1, 0, &dib, 0, 0, kWidth, kHeight, 0) < 0)
        return std::nullopt;
    double sx = 0, sy = 0, n = 0;
    int left = kWidth, right = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t *p = &bgr[3 * (static_cast<size_t>(y) * kWidth + x)];
            // The ball's red (235, 50, 60) has more blue than green, unlike
            // the fan's orange; the chart's red patch is left out.
            const bool chart = x > 900 && x < 1230 && y > 110 && y < 340;
            if (!chart && p[2] > 60 && p[2] > 3 * p[1] && p[0] > p[1]) {
                sx += x;
                sy += y;
                n += 1;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    if (n < 5000 || left < 80 || right > kWidth - 80)
        return std::nullopt;
    return QPointF(std::round(sx / n), std::round(sy / n));
}

void report(const char *what, std::vector<TrackPoint> points, tracking::PictureSource &source,
            int from, int to) {
    const double cpu0 = processCpu();
    const auto t0 = Clock::now();
    const tracking::RunReport r = tracking::RunTracking(points, source, from, to, {}, {});
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = processCpu() - cpu0;
    long long pointFrames = 0;
    int first = to, last = from;
    for (const TrackPoint &p : points) {
        first = std::min(first, p.FirstFrame());
        last = std::max(last, p.LastFrame());
    }
    for (const tracking::PointRun &p : r.Points)
        pointFrames += p.FramesTracked;
    const int frames = last - first;
    std::printf(
        "%-34s %4d frames, %5lld point-frames in %6.3f s: %7.0f frames/s, %7.0f points/s "
        "(CPU %6.3f s: %7.0f frames/s)%s\n",
        what, frames, pointFrames, wall, frames / wall, pointFrames / wall, cpu, frames / cpu,
        r.Losses.isEmpty() ? "" : "  lost:");
    for (const QString &loss : r.Losses)
        std::printf("%36s%s\n", "", qPrintable(loss));
}

int benchTrack(int frames) {
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the library\n");
        return 1;
    }
    // A ring larger than the capture, stopped before it wraps: buffer 1 + f
    // holds frame f.
    const int ring = frames + 200;
    if (pxd_goLiveSeqTrig(1, 1, ring, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0,
                          0, 0, 0) != 0) {
        std::fprintf(stderr, "capture did not start\n");
        pxd_PIXCIclose();
        return 1;
    }
    while (pxd_capturedBuffer(1) < frames)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pxd_goUnLive(1);
    const int captured = std::min(pxd_capturedBuffer(1), ring);
    camera::SegmentRecord seg;
    seg.FirstBuffer = 1;
    seg.LastBuffer = ring;
    seg.TriggerBuffer = 1;
    seg.FirstFrame = 0;
    seg.LastFrame = captured - 1;
    tracking::CameraPictures source(1, seg, QSize(kWidth, kHeight));
    const int cpu = bindToOneCore();
    std::printf(
        "tracking %d frames of a 1280 x 1024 colour recording at 500 frames/s, on "
        "processor %d alone\n",
        captured, cpu);

    const std::vector<QPointF> places = stillPlaces(source, 8);
    report("1 point, template 31, search 93", {pointAt(source, 1, 0, places.at(0), 31, 93)}, source,
           0, captured - 1);
    std::vector<TrackPoint> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(pointAt(source, i + 1, 0, places.at(static_cast<size_t>(i)), 31, 93));
    report("8 points, template 31, search 93", eight, source, 0, captured - 1);

    // The ball: the first frame it is wholly in, every 25 frames looked at.
    for (int f = 0; f < captured; f += 25)
        if (const std::optional<QPointF> ball = ballOn(1 + f)) {
            report("ball, template 141, search 423", {pointAt(source, 1, f, *ball, 141, 423)},
                   source, f, captured - 1);
            report("ball, template 141, search 161", {pointAt(source, 1, f, *ball, 141, 161)},
                   source, f, captured - 1);
            break;
        }
    pxd_PIXCIclose();
    return 0;
}

const bench::Registration trackCommand{
    {"track", "[FRAMES]", "frames tracked per second, 1 and 8 points and the ball, one core",
     [](const std::vector<std::string> &args) {
         const int frames = args.empty() ? 800 : std::max(100, std::atoi(args[0].c_str()));
         return benchTrack(frames);
     }}};

}  // namespace
