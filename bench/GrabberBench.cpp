// Throughput of the simulated frame grabber:
//   grabber-render          renders per second, 1280 x 1024 colour into BGR: one
//                           buffer again and again, a 50-frame segment round and
//                           round as playback shows it, and more buffers than
//                           any cache holds (every frame made anew); with the
//                           process's CPU time (all threads) and resident memory
//   grabber-capture [W H]   frames captured against wall-clock time over 10 s, then a
//                           check that every buffer written holds its frame
// Set LUMOPCI_CONFIG to pick the head model for the capture figure.
#include <lumopci.h>

#include "BenchCommand.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// CPU time of the whole process, the grabber's helper threads included:
// the figure that does not depend on what else the machine is doing.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

long residentKiB() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The capture stamp from a rendered top-left corner: 32 blocks of 8 x 8
// pixels, least significant bit first, perRow blocks to a row of the frame.
uint32_t stampOf(const std::vector<unsigned char> &bgr, int width, int perRow) {
    uint32_t v = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const size_t x = (bit % perRow) * 8 + 4, y = (bit / perRow) * 8 + 4;
        if (bgr[(y * width + x) * 3 + 1] >= 128)
            v |= 1u << bit;
    }
    return v;
}

int benchRender() {
    const int w = 1280, h = 1024;
    const int segment = 50;   // a recorded segment as playback shows it
    const int buffers = 200;  // more frames than any cache of generated frames holds
    std::vector<unsigned char> image(3 * w * h);
    pxd_dib dib{image.data(), w, h, 3 * w};
    for (int b = 1; b <= buffers; ++b)
        pxd_goSnap(1, b);
    const unsigned ref[3] = {158, 107, 87}, target[3] = {158, 158, 158};
    pxd_setImageBrightBalance(1, ref, target, 1.4);
    std::printf("resident %ld KiB before rendering\n", residentKiB());

    auto run = [&](const char *what, int cycle) {
        const int n = 400;
        const auto t0 = Clock::now();
        const double cpu0 = processCpuSeconds();
        for (int i = 0; i < n; ++i)
            pxd_renderStretchDIBits(1, 1 + i % cycle, 0, 0, -1, -1, 0, &dib, 0, 0, w, h, 0);
        const double s = seconds(t0, Clock::now()), cpu = processCpuSeconds() - cpu0;
        std::printf("%-46s %7.1f renders/s wall, %7.1f per CPU second, resident %ld KiB\n", what,
                    n / s, n / cpu, residentKiB());
    };
    run("same buffer again (frame already made)", 1);
    run("50-frame segment round and round", segment);
    run("200 buffers round and round (frame made)", buffers);
    return 0;
}

int benchCapture(int width, int height) {
    if (pxd_setVideoSize(width, width, 0, height, height, 0, 1) != 0)
        return 1;
    const int ring = pxd_imageZdim();
    std::printf("frame memory: %d buffers of %d x %d, resident %ld KiB before capture\n", ring,
                width, height, residentKiB());
    // Only the corner holding the stamp is rendered for the check.
    const int perRow = std::max(1, width / 8);
    const int cornerWidth = std::min(width, perRow * 8);
    const int cornerHeight = std::min(height, (32 + perRow - 1) / perRow * 8);
    std::vector<unsigned char> image(3 * static_cast<size_t>(cornerWidth) * cornerHeight);
    pxd_dib dib{image.data(), cornerWidth, cornerHeight, 3 * cornerWidth};
    auto stampAt = [&](int buffer) {
        pxd_renderStretchDIBits(1, buffer, 0, 0, cornerWidth, cornerHeight, 0, &dib, 0, 0,
                                cornerWidth, cornerHeight, 0);
        return stampOf(image, cornerWidth, perRow);
    };
    const auto t0 = Clock::now();
    if (pxd_goLiveSeqTrig(1, 1, ring, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0,
                          0, 0, 0) != 0) {
        std::fprintf(stderr, "capture did not start\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(10));
    pxd_goUnLive(1);
    const double s = seconds(t0, Clock::now());
    // Capture numbers count from 1, so the newest stamp is the number of
    // frames captured. Going back from the newest buffer, every buffer
    // written (all of the ring once it wrapped, else one per frame) holds
    // the frame one older.
    const int newest = pxd_capturedBuffer(1);
    const uint32_t frames = stampAt(newest);
    std::printf("captured %u frames in %.3f s: %.1f frames/s\n", frames, s, frames / s);
    const int written = static_cast<int>(std::min<uint32_t>(frames, ring));
    const auto c0 = Clock::now();
    int wrong = 0, firstWrong = 0;
    for (int i = 0; i < written; ++i) {
        const int buffer = ((newest - 1 - i) % ring + ring) % ring + 1;
        if (stampAt(buffer) != frames - static_cast<uint32_t>(i) && wrong++ == 0)
            firstWrong = buffer;
    }
    std::printf("ring check: %d buffers written, stamps %u..%u (%s)", written,
                frames - static_cast<uint32_t>(written) + 1, frames,
                wrong == 0 ? "consecutive" : "FRAMES MISSING");
    if (wrong > 0)
        std::printf(", %d wrong from buffer %d", wrong, firstWrong);
    std::printf(", checked in %.1f s\n", seconds(c0, Clock::now()));
    std::printf("resident %ld KiB after capture\n", residentKiB());
    return 0;
}

// Opens the grabber library for one measurement and closes it after.
int withLibrary(int (*measure)(int, int), int width, int height) {
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the library\n");
        return 1;
    }
    const int rc = measure(width, height);
    pxd_PIXCIclose();
    return rc;
}

const bench::Registration renderCommand{
    {"grabber-render", "", "renders per second, 1280 x 1024 colour into BGR",
     [](const std::vector<std::string> &) {
         return withLibrary([](int, int) { return benchRender(); }, 0, 0);
     }}};

const bench::Registration captureCommand{
    {"grabber-capture", "[WIDTH HEIGHT]", "frames captured per second over 10 s, ring check",
     [](const std::vector<std::string> &args) {
         const int width = args.size() >= 2 ? std::atoi(args[0].c_str()) : 1280;
         const int height = args.size() >= 2 ? std::atoi(args[1].c_str()) : 1024;
         return withLibrary(benchCapture, width, height);
     }}};

}  // namespace
