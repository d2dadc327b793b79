// Repaint time of the frame slider, painted offscreen into an image the way
// a host window would show it:
//   slider-repaint [WIDTH]   10,000 blocks with 10,000 events, and a block
//                            text of about 230 KB with block numbers over
//                            the whole 16-bit range
// The control is created through its class factory and driven through its
// dispatch interface, as a host does.
#include <time.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchCommand.h"
#include "CadraInterfaces.h"
#include "control/ClassFactory.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

const char *kStart = " 040101120000 0 0 ";

// `count` blocks numbered 0, 1, ... of 100 frames each (-20..79, so each
// holds frame 0), and one event in each block.
struct Lists {
    std::string blocks, events;
    std::int32_t positions = 0;
};

Lists manyBlocksAndEvents(int count) {
    Lists l;
    l.blocks = std::to_string(count);
    for (int b = 0; b < count; ++b) {
        l.blocks += '/';  // piece by piece, as in wideBlockNumbers below
        l.blocks += std::to_string(b);
        l.blocks += kStart;
        l.blocks += "-20.79";
        if (b > 0)
            l.events += ' ';
        l.events += std::to_string(b) + ":" + std::to_string(b % 80);
    }
    l.positions = count * 100;
    return l;
}

// Blocks numbered every 8 from -32768 up to 32760, 100 frames each: a text of
// about 230 KB whose numbers span the whole range a block number can take.
Lists wideBlockNumbers() {
    Lists l;
    int count = 0;
    std::string pieces;
    for (int b = -32768; b <= 32767; b += 8, ++count) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely about the
        // copy in "literal" + std::string.
        pieces += '/';
        pieces += std::to_string(b);
        pieces += kStart;
        pieces += "-50.49";
    }
    l.blocks = std::to_string(count) + pieces;
    l.positions = count * 100;
    return l;
}

struct Control {
    cadra::_DCadra *slider = nullptr;
    cadra::ICadraControl *object = nullptr;
    QWidget *window = nullptr;

    Control(QWidget *host, int width) {
        void *obj = nullptr;
        cadra::FactoryFor(cadra::CLSID_CadraCtrl)
            ->CreateInstance(nullptr, cadra::DIID__DCadra, &obj);
        slider = static_cast<cadra::_DCadra *>(obj);
        slider->QueryInterface(cadra::IID_ICadraControl, &obj);
        object = static_cast<cadra::ICadraControl *>(obj);
        window = object->CreateControlWindow(host);
        window->resize(width, 40);
    }
    ~Control() {
        object->Release();
        slider->Release();
    }
};

// Paints the control window `rounds` times into one image; prints the
// fastest and the mean repaint.
void measure(const char *what, const Lists &lists, int width) {
    QWidget host;
    host.resize(width, 40);
    Control control(&host, width);
    host.show();

    const auto p0 = Clock::now();
    control.slider->SetBlockInfo(0, lists.blocks.c_str());
    const double parseMs = std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
    control.slider->SetFrameRange(0, lists.positions - 1);
    control.slider->SetSubRange(0, lists.positions - 1);
    control.slider->SetTrigger(0);
    if (!lists.events.empty())
        control.slider->SetEventFrameList2(lists.events.c_str());

    QImage image(width, 40, QImage::Format_ARGB32_Premultiplied);
    auto paintOnce = [&] {
        QPainter painter(&image);
        control.window->render(&painter);
    };
    paintOnce();  // warm up: pictures, tooltip, caches

    std::vector<double> wall;
    double cpu = 0;
    const auto start = Clock::now();
    // At least 3 repaints, more while they take under 3 seconds in all.
    while (wall.size() < 3 ||
           (wall.size() < 50 && std::chrono::duration<double>(Clock::now() - start).count() < 3)) {
        const auto t0 = Clock::now();
        const double c0 = threadCpuSeconds();
        paintOnce();
        cpu += threadCpuSeconds() - c0;
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    double sum = 0;
    for (double w : wall)
        sum += w;
    std::printf("%-44s text %7.1f KB, SetBlockInfo %8.2f ms\n", what, lists.blocks.size() / 1024.0,
                parseMs);
    std::printf(
        "%-44s repaint %9.3f ms fastest, %9.3f ms mean wall, %9.3f ms mean CPU, %zu repaints\n", "",
        *std::min_element(wall.begin(), wall.end()), sum / wall.size(), 1000 * cpu / wall.size(),
        wall.size());
}

const bench::Registration repaintCommand{
    {"slider-repaint", "[WIDTH]", "frame slider repaint with large block and event lists",
     [](const std::vector<std::string> &args) {
         const int width = args.empty() ? 1000 : std::max(100, std::atoi(args[0].c_str()));
         measure("10,000 blocks, 10,000 events", manyBlocksAndEvents(10000), width);
         measure("230 KB block text, numbers -32768..32760", wideBlockNumbers(), width);
         return 0;
     }}};

}  // namespace
