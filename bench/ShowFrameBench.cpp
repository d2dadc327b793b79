// Throughput of showing recorded frames:
//   show-frame [CALLS]   show-frame calls per second on a recorded segment of
//                        a 1280 x 1024 colour head: grabber render, brightness
//                        and contrast, frame-information line, hand-over to
//                        the main image and its painting (offscreen), followed
//                        by the same steps measured one by one.
#include <lumopci.h>
#include <time.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchCommand.h"
#include "camera/TarvoClass.h"
#include "platform/ImageEnhance.h"
#include "platform/ImageView.h"
#include "playback/FrameDisplay.h"
#include "playback/FrameInfoOverlay.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Runs a step n times and prints calls per second (wall and CPU).
void measure(const char *what, int n, const std::function<void(int)> &step) {
    const auto t0 = Clock::now();
    const double cpu0 = processCpuSeconds();
    for (int i = 0; i < n; ++i)
        step(i);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = processCpuSeconds() - cpu0;
    std::printf("%-52s %8.1f /s wall %8.1f /s CPU %7.2f ms each\n", what, n / wall, n / cpu,
                1000 * wall / n);
}

constexpr int kBuffers = 50;  // a recorded segment of 50 frames

// The main window's parts that showing a frame uses, the image view about as
// large as it is on the 1082 x 816 main window.
struct Window {
    window::MainWindowParts form;
    Window() {
        auto *centre = new QWidget;
        auto *layout = new QVBoxLayout(centre);
        layout->setContentsMargins(0, 0, 0, 0);
        form.Image1 = new platform::ImageView;
        form.MemSegCB = new QComboBox;
        form.MemSegCB->addItem(QStringLiteral("1"));
        form.BuffStatus = new QLabel;
        form.BuffStatus->setVisible(false);
        layout->addWidget(form.Image1);
        form.setCentralWidget(centre);
        form.resize(760, 560);
        form.show();
        QApplication::processEvents();
    }
};

int benchShowFrame(int calls) {
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the library\n");
        return 1;
    }
    // The camera object is created before any window exists, so setting the flag here lets the
    // reset at the end close the library.
    state::State().LibraryOpen = true;  // the camera object closes it
    state::TLumoregistry &reg = state::Lumoreg();
    reg.Finfo = 1;
    reg.FSIZE = 12;
    reg.dbon = false;

    // The settings are applied in this order and then checked, because the rest of the bench
    // relies on a 1280 x 1024 head and on segment 0 existing.
    auto owned = std::make_unique<camera::TSonOfLumoCam>(1);
    camera::TSonOfLumoCam &cam = *owned;
    cam.ModelType = 0;
    cam.SetModelDefaults();
    cam.FrameRate = 500;
    cam.Shutter = 1000;
    cam.ApplyMaxWindow();
    cam.SegmentsByCount(1);
    cam.Gamma = 1.4;
    cam.WhiteBalance = 2;
    cam.ApplyBalance();
    cam.Connected = true;
    if (cam.ImageWidth != 1280 || cam.ImageHeight != 1024 || cam.Segments().empty()) {
        std::fprintf(stderr, "unexpected set-up: %d x %d\n", cam.ImageWidth, cam.ImageHeight);
        return 1;
    }
    camera::SegmentRecord &seg = cam.Segments()[0];
    // One snap into each buffer fills FirstBuffer up to FirstBuffer + 49 with the recorded
    // segment.
    for (int b = seg.FirstBuffer; b < seg.FirstBuffer + kBuffers; ++b)
        pxd_goSnap(cam.UnitMask(), b);
    // The trigger sits mid-segment at FirstBuffer + 25, with Recorded set so the segment counts as
    // a recording.
    seg.TriggerBuffer = seg.FirstBuffer + kBuffers / 2;
    seg.Recorded = 1;
    // The camera table takes ownership, and cam stays a reference to the same object until the
    // reset at the end.
    camera::Cameras()[0] = std::move(owned);
    camera::CurrentCamera() = 0;

    Window w;
    window::MainWindowParts &form = w.form;
    platform::ImageView &view = *form.Image1;
    std::printf("show-frame: 1280 x 1024 colour, %d buffers, view %d x %d, %d calls each\n",
                kBuffers, view.viewport()->width(), view.viewport()->height(), calls);

    // Counting through the hook proves each call really painted; the total is checked against five
    // rows of show below.
    int paints = 0;  // the view really paints every call
    view.paintHook = [&paints](QPainter &) { ++paints; };

    // One show frame as playback does it: next frame, show, paint.
    auto show = [&](int i) {
        // Frames cycle from -25 to 24: i = 0 gives -25, i = 49 gives 24, and i = 50 starts again
        // at -25.
        cam.CurrentFrame = i % kBuffers - kBuffers / 2;
        playback::ShowFrame(form, 0);
        // repaint() paints at once rather than queueing, so the painting falls inside the timed
        // call.
        view.viewport()->repaint();
    };
    auto zoomed = [&](double zoom, const char *what) {
        view.setZoom(zoom);
        measure(what, calls, show);
    };
    zoomed(1.0, "show frame, zoom 100 %");
    zoomed(0.5, "show frame, zoom 50 % (fitted)");
    // Each setting is undone after its row, so every row differs from the first in one thing only.
    view.setZoom(1.0);
    cam.Brightness = 20;
    cam.Contrast = 10;
    measure("show frame, brightness 20 contrast 10", calls, show);
    cam.Brightness = cam.Contrast = 0;
    form.CrossHairOn = true;
    form.CrossHairColor = Qt::red;
    measure("show frame, cross-hair on", calls, show);
    form.CrossHairOn = false;
    reg.Finfo = 0;
    measure("show frame, no frame information", calls, show);
    reg.Finfo = 1;

    // Five measure calls above ran show, hence 5 * calls; with 300 calls all painted this reads
    // 1500 of 1500.
    std::printf("views painted: %d of %d calls\n", paints, 5 * calls);

    std::printf("the steps one by one:\n");
    // Buffers cycle through the segment, so each call renders a different frame, as playback does.
    measure("  render buffer (grabber render, enhancement 0/0)", calls,
            [&](int i) { cam.RenderBuffer(seg.FirstBuffer + i % kBuffers); });
    cam.Brightness = 20;
    cam.Contrast = 10;
    measure("  render buffer (grabber render, enhancement 20/10)", calls,
            [&](int i) { cam.RenderBuffer(seg.FirstBuffer + i % kBuffers); });
    cam.Brightness = cam.Contrast = 0;
    QImage picture = cam.BitmapCopy();
    measure("  enhancement 20/10 alone", calls, [&](int) { platform::Enhance(picture, {20, 10}); });
    measure("  frame-information line", calls, [&](int i) { playback::BurnFrameInfo(cam, i); });
    for (double zoom : {1.0, 0.5}) {
        view.setZoom(zoom);
        // The picture is taken once per zoom, and each call hands the same image to the view and
        // repaints it.
        const QImage shared = cam.BitmapShared();
        measure(
            zoom == 1.0 ? "  paint a new picture, zoom 100 %" : "  paint a new picture, zoom 50 %",
            calls, [&](int) {
                view.setPicture(shared);
                view.viewport()->repaint();
            });
    }

    // The window closes before the camera is reset, and the reset closes the library as noted
    // where LibraryOpen is set.
    form.close();
    camera::Cameras()[0].reset();
    return 0;
}

const bench::Registration showFrameCommand{
    {"show-frame", "[CALLS]", "show-frame calls per second, 1280 x 1024 colour, painted",
     [](const std::vector<std::string> &args) {
         // Calls default to 300; text that is not a number reads as 0 and, like "-5", becomes 1.
         const int calls = args.empty() ? 300 : std::max(1, std::atoi(args[0].c_str()));
         return benchShowFrame(calls);
     }}};

}  // namespace
