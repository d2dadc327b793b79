// The Trigger button in ARM: frame 0 of the recording is the frame in the
// buffer the grabber had captured when the button was pressed, however late
// the window thread gets to stop the grabbers after counting the frames
// after it. Checked by capture stamps.
//
// This program passes two grabber calls through to the real library: the
// window thread's stop of the capture can be held back, as when the
// scheduler takes the core away from it just before the stop, and the
// buffer read at the press is noted with the capture stamp of its frame.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "RecordFixture.h"

namespace {

std::thread::id windowThread;
std::atomic<int> holdNextStopMs{0};
std::atomic<bool> notePress{false};
int pressBuffer = -1;
quint32 pressStamp = 0;

template <typename F>
F realCall(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The capture stamp of the frame a buffer holds now.
quint32 stampInBuffer(int unitmap, int buffer) {
    static const auto render =
        realCall<int (*)(int, int, int, int, int, int, int, pxd_dib *, int, int, int, int, int)>(
            "pxd_renderStretchDIBits");
    QImage picture(1280, 1024, QImage::Format_BGR888);
    pxd_dib target{picture.bits(), picture.width(), picture.height(),
                   static_cast<int>(picture.bytesPerLine())};
    render(unitmap, buffer, 0, 0, -1, -1, 0, &target, 0, 0, picture.width(), picture.height(), 0);
    return testsupport::stampOf(picture);
}

}  // namespace

extern "C" int pxd_goUnLive(int unitmap) {
    static const auto real = realCall<int (*)(int)>("pxd_goUnLive");
    if (std::this_thread::get_id() == windowThread)
        if (const int ms = holdNextStopMs.exchange(0); ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return real(unitmap);
}

extern "C" int pxd_capturedBuffer(int unitmap) {
    static const auto real = realCall<int (*)(int)>("pxd_capturedBuffer");
    const int buffer = real(unitmap);
    if (std::this_thread::get_id() == windowThread && notePress.exchange(false)) {
        pressBuffer = buffer;
        pressStamp = stampInBuffer(unitmap, buffer);
    }
    return buffer;
}

namespace {

using testsupport::MessageRecorder;
using testsupport::RecordFixture;

struct PressCase {
    const char *name;
    int trigger;      // TRiggerCombo entry
    int holdStopMs;   // the window thread's stop comes this late
    int busyThreads;  // threads that spin while the recording is made
};

class SoftTrigger : public ::testing::TestWithParam<PressCase> {};

TEST_P(SoftTrigger, FrameZeroIsTheFrameCapturedAtThePress) {
    const PressCase &c = GetParam();
    windowThread = std::this_thread::get_id();
    RecordFixture fx("[global]\nboards=1\n");
    fx.storeInventory({{1, "Left"}});
    MessageRecorder boxes;
    state::ReadSettings();
    shell::TMasterForm form;
    fx.start(form);
    form.TRiggerCombo->setCurrentIndex(c.trigger);
    form.VABut->click();

    std::atomic<bool> spin{true};
    std::vector<std::thread> busy;
    for (int i = 0; i < c.busyThreads; ++i)
        busy.emplace_back([&spin] {
            volatile unsigned long n = 0;
            while (spin.load(std::memory_order_relaxed))
                n = n + 1;
        });
    pressBuffer = -1;
    fx.whenArmed(form, [&] {
        holdNextStopMs = c.holdStopMs;
        notePress = true;
        form.TriggerBut->click();
    });
    form.VABut->click();
    spin = false;
    for (std::thread &t : busy)
        t.join();

    ASSERT_EQ(fx.statuses(form), QStringList{"RECORDED"});
    ASSERT_GT(pressBuffer, 0) << "the press read no buffer";
    const camera::SegmentRecord &seg = fx.segment(form, 0);
    const int n = seg.LastBuffer - seg.FirstBuffer + 1;
    EXPECT_EQ(seg.LastFrame - seg.FirstFrame, n - 1);
    if (seg.FirstFrame <= 0) {
        EXPECT_EQ(seg.TriggerBuffer, pressBuffer);
        EXPECT_EQ(fx.shownStamp(form, 0, 0), pressStamp);
    }
    // Every frame of the ring is its distance from the press.
    for (int f = seg.FirstFrame; f <= seg.LastFrame; ++f)
        ASSERT_EQ(fx.shownStamp(form, 0, f), pressStamp + quint32(f)) << "frame " << f;
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toStdString();
    form.FormClose();
}

// At 500 frames a second a stop held back 20 ms comes 10 frames late.
INSTANTIATE_TEST_SUITE_P(
    Presses, SoftTrigger,
    ::testing::Values(PressCase{"StopOnTime", 1, 0, 0}, PressCase{"LateStop", 1, 20, 0},
                      PressCase{"LateStopAtEnd", 2, 20, 0}, PressCase{"LateStopAtStart", 0, 20, 0},
                      PressCase{"UnderLoad", 1, 0, 2}, PressCase{"LateStopUnderLoad", 1, 20, 2}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
