// The live view through the real capture thread:
//   live [SECONDS]   frames shown per second in VIEW at 1280 x 1024 colour
//                    (snap, render, cross-hair, view painting offscreen) and
//                    the window thread's event latency meanwhile: how late a
//                    1 ms timer fires, as percentiles, against the same timer
//                    with no live view running.
#include <lumopci.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchCommand.h"
#include "acquisition/LiveView.h"
#include "platform/ImageView.h"
#include "window/MainWindowParts.h"

namespace {

// Reads the CPU time used so far on the given clock as seconds, joining whole seconds and
// nanoseconds; only the difference between two readings is used, so the clock's starting point
// does not matter.
double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Timer lateness in milliseconds at three percentiles and the worst case, with the number of ticks
// they come from; all fields stay zero when no tick arrived.
struct Latency {
    double p50 = 0, p90 = 0, p99 = 0, max = 0;
    int ticks = 0;
};

// Runs the event loop for ms milliseconds with a 1 ms precise timer and
// returns how late its ticks came.
Latency timerLateness(int ms) {
    // One entry per tick, in milliseconds past the nominal 1 ms interval.
    std::vector<double> late;
    QElapsedTimer clock;
    clock.start();
    // The first tick is measured from here, so the set-up before the event loop starts counts
    // against it.
    qint64 last = clock.nsecsElapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // The gap since the previous tick minus 1 ms, never below zero: a gap of 3.4 ms gives 2.4,
        // a gap of 0.8 ms gives 0, so early ticks count as on time.
        late.push_back(std::max(0.0, (now - last) / 1e6 - 1.0));
        last = now;
    });
    tick.start();
    // Ticks are only delivered while exec runs, so this single shot sets the measured span; it
    // must be armed before exec or the loop would never return.
    QTimer::singleShot(ms, qApp, [] { qApp->exit(0); });
    qApp->exec();
    tick.stop();
    Latency r;
    if (late.empty())
        return r;
    std::sort(late.begin(), late.end());
    // Nearest-rank pick at index floor(q * n), held to the last element: with 250 ticks p50 is
    // late[125] and p99 is late[247]; with one tick every percentile is that tick.
    auto at = [&](double q) { return late[std::min(late.size() - 1, size_t(q * late.size()))]; };
    r.p50 = at(0.50);
    r.p90 = at(0.90);
    r.p99 = at(0.99);
    r.max = late.back();
    r.ticks = int(late.size());
    return r;
}

// Fixed-width fields so the idle and the busy line print one under the other.
void printLatency(const char *what, const Latency &l) {
    std::printf("%-34s p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms  max %6.2f ms  (%d ticks)\n", what,
                l.p50, l.p90, l.p99, l.max, l.ticks);
}

int benchLive(int seconds) {
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the library\n");
        return 1;
    }
    const int width = 1280, height = 1024;
    pxd_setVideoSize(width, width, 0, height, height, 0, 1);
    const unsigned ref[3] = {158, 107, 87}, target[3] = {158, 158, 158};
    pxd_setImageBrightBalance(1, ref, target, 1.4);

    // Only the parts the live view touches are built: the view, the two labels and the cross-hair
    // settings; the form is their Qt parent.
    window::MainWindowParts form;
    form.Image1 = new platform::ImageView(&form);
    form.setCentralWidget(form.Image1);
    form.BuffStatus = new QLabel(&form);
    form.ViewLabel = new QLabel(&form);
    form.CrossHairOn = true;
    form.CrossHairColor = Qt::red;
    form.resize(1082, 816);
    form.show();
    form.Image1->setZoom(0.6);  // the fit a 1280-wide picture gets in the window
    int painted = 0;
    // Every paint of the view counts as one shown frame.
    form.Image1->paintHook = [&](QPainter &) { ++painted; };

    // The baseline is taken before any LiveView exists, over two seconds.
    const Latency idle = timerLateness(2000);
    printLatency("event latency, no live view", idle);

    acquisition::LiveView live(form);
    // Paints from showing the window and from the idle run must not count as live frames.
    painted = 0;
    QElapsedTimer t;
    t.start();
    // The thread clock covers only the window thread, so the process total minus it is the share
    // of every other thread.
    const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double window0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    // The live view starts after the clocks, and the latency run that follows is the span all
    // figures cover.
    live.Start(1, width, height, 1, 1, true);
    const Latency busy = timerLateness(seconds * 1000);
    const double s = t.elapsed() / 1000.0;
    const int shown = painted;
    // With no capture thread the step count is zero.
    const quint64 steps = live.Thread() ? live.Thread()->Steps() : 0;
    const double window = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - window0;
    const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    // The view is stopped only after every reading, so stopping costs nothing in the figures.
    live.Stop();
    std::printf("frames shown (painted) in VIEW: %d in %.2f s = %.1f frames/s\n", shown, s,
                shown / s);
    std::printf("grab steps (snap, render, cross-hair): %llu = %.1f steps/s\n",
                static_cast<unsigned long long>(steps), steps / s);
    std::printf(
        "CPU: window thread %.2f ms per shown frame, the rest of the process (grab\n"
        "thread, grabber) %.2f ms per grab step; machine load counts in the wall figures\n",
        shown ? 1000 * window / shown : 0.0,
        steps ? 1000 * (process - window) / double(steps) : 0.0);
    printLatency("event latency, live view running", busy);
    std::printf("last status line: %s\n", form.BuffStatus->text().toLocal8Bit().constData());
    // A short last loop lets events queued by stopping run before the library closes.
    QTimer::singleShot(200, qApp, [] { qApp->exit(0); });
    qApp->exec();
    pxd_PIXCIclose();
    return 0;
}

const bench::Registration liveCommand{
    {"live", "[SECONDS]",
     "frames shown per second in VIEW, 1280 x 1024 colour, and event latency meanwhile",
     [](const std::vector<std::string> &args) {
         // Ten seconds when none is given; a non-number parses as 0 and is raised to 1.
         return benchLive(args.empty() ? 10 : std::max(1, std::atoi(args[0].c_str())));
     }}};

}  // namespace
