// Snaps, ring captures ended by the trigger input, lock-step boards, and the
// frame memory's size, checked through the capture stamps.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LumopciSupport.h"
#include "SimulationAccess.h"

namespace {

using lumotest::ConfigFile;
using lumotest::OpenLibrary;
using lumotest::runControl;
using lumotest::statusOf;
using lumotest::waitFor;

// Maps a unit mask to a board: 1 to board 1, 2 to board 2, 4 to board 3, and anything else to
// board 4. It then reads the capture number stamped into that buffer's stored 1280 x 1024 frame.
uint32_t stamp(int unit, int buffer) {
    const int board = unit == 1 ? 1 : unit == 2 ? 2 : unit == 4 ? 3 : 4;
    uint32_t v = 0;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        const auto pixels = sim.framePixels(board, buffer);
        v = lumopci::readStamp(pixels->data(), 1280, 1024);
        return 0;
    });
    return v;
}

// Only mask, first buffer, last buffer and the delay in captures vary. The refused call in the
// last sequence test differs only in the 2 before 1, delay, and is told that only the
// general-purpose input ends a capture, so that 2 selects this input.
int startRing(int mask, int first, int last, int delay) {
    return pxd_goLiveSeqTrig(mask, first, last, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1,
                             delay, 0, 0, 0, 0, 0, 0);
}

// Capture numbers start at 1 and grow by one per snap whatever the buffer. A buffer never captured
// reads 0, and rendering buffer 3 shows the same stamp the simulation stored.
TEST(Snap, EachSnapIsTheNextCaptureNumber) {
    OpenLibrary lib;
    EXPECT_EQ(pxd_capturedBuffer(1), 0);
    ASSERT_EQ(pxd_goSnap(1, 7), 0);
    EXPECT_EQ(pxd_capturedBuffer(1), 7);
    ASSERT_EQ(pxd_goSnap(1, 3), 0);
    EXPECT_EQ(pxd_capturedBuffer(1), 3);
    EXPECT_EQ(stamp(1, 7), 1u);
    EXPECT_EQ(stamp(1, 3), 2u);
    EXPECT_EQ(stamp(1, 4), 0u) << "never captured: black";
    EXPECT_EQ(lumotest::stampOf(lumotest::renderBuffer(1, 3, 1280, 1024), 1280), 2u);
}

// Buffer 0 and any buffer past pxd_imageZdim are refused. Unit 2 is absent from the default
// one-board configuration. A snap during a ring capture is busy, and an unplugged head times out.
TEST(Snap, RefusedArgumentsAndStates) {
    OpenLibrary lib;
    EXPECT_EQ(pxd_goSnap(1, 0), PXERBADPARM);
    EXPECT_EQ(pxd_goSnap(1, pxd_imageZdim() + 1), PXERBADPARM);
    EXPECT_EQ(pxd_goSnap(2, 1), PXERBADUNIT);
    ASSERT_EQ(startRing(1, 1, 10, 5), 0);
    EXPECT_EQ(pxd_goSnap(1, 20), PXERBUSY);
    pxd_goUnLive(1);
    ASSERT_EQ(runControl("unplug 1"), "ok\n");
    EXPECT_EQ(pxd_goSnap(1, 1), PXERTIMEOUT);
}

// With first 11, last 60 and delay 20 the ring has 50 buffers. If the trigger is capture t, the
// newest buffer holds t + 20 and the trigger frame sits 20 buffers earlier. For example, newest 25
// gives 5, which wraps to 55.
TEST(SequenceCapture, StopsExactlyTheDelayAfterTheTrigger) {
    OpenLibrary lib;
    const int first = 11, last = 60, ring = last - first + 1, delay = 20;
    const int levelBefore = pxd_getGPIn(1, 0);
    ASSERT_EQ(startRing(1, first, last, delay), 0);
    EXPECT_NE(pxd_goneLive(1, 0), 0);
    // Let the ring wrap before triggering.
    ASSERT_TRUE(waitFor([&] { return statusOf(1).captureCount > 2u * ring; }));
    // The trigger changes the input's level, so whatever level it had before must no longer be
    // read.
    ASSERT_EQ(runControl("trigger"), "ok\n");
    EXPECT_NE(pxd_getGPIn(1, 0), levelBefore);
    ASSERT_TRUE(waitFor([] { return pxd_goneLive(1, 0) == 0; }));

    const int newest = pxd_capturedBuffer(1);
    ASSERT_GE(newest, first);
    ASSERT_LE(newest, last);
    const uint32_t trigger = statusOf(1).lastTriggerCapture;
    EXPECT_EQ(stamp(1, newest), trigger + delay);
    int triggerBuffer = newest - delay;
    if (triggerBuffer < first)
        triggerBuffer += ring;
    EXPECT_EQ(stamp(1, triggerBuffer), trigger);
    // The whole ring holds consecutive frames, the oldest after the newest.
    for (int i = 0; i < ring; ++i) {
        // i = 0 is the buffer just after the newest, which is the oldest. With newest 25: 11 + (25
        // - 11 + 1) % 50 = 26, holding t + 20 - 50 + 1 = t - 29. i = 49 lands back on 25 with t +
        // 20.
        const int buffer = first + (newest - first + 1 + i) % ring;
        EXPECT_EQ(stamp(1, buffer), trigger + delay - ring + 1 + i) << "buffer " << buffer;
    }
    // Buffer 10 lies just below the ring and is never written.
    EXPECT_EQ(stamp(1, first - 1), 0u) << "outside the ring";
}

// Mask 3 runs boards 1 and 2 together, and the trigger on board 1 ends both on the same buffer.
// Board 2's earlier snap keeps its capture count, and so each stamp, one ahead.
TEST(SequenceCapture, TwoBoardsRunInLockStep) {
    ConfigFile cfg("[global]\nboards=2\n");
    OpenLibrary lib;
    ASSERT_EQ(pxd_goSnap(2, 1), 0);  // board 2 is one capture ahead
    ASSERT_EQ(startRing(3, 1, 30, 10), 0);
    ASSERT_TRUE(waitFor([] { return statusOf(1).captureCount > 40; }));
    ASSERT_EQ(runControl("trigger 1"), "ok\n");
    ASSERT_TRUE(waitFor([] { return pxd_goneLive(3, 0) == 0; }));
    const int newest = pxd_capturedBuffer(1);
    EXPECT_EQ(pxd_capturedBuffer(2), newest);
    const auto s1 = statusOf(1), s2 = statusOf(2);
    EXPECT_EQ(s2.captureCount, s1.captureCount + 1);
    EXPECT_EQ(stamp(1, newest), s1.lastTriggerCapture + 10);
    EXPECT_EQ(stamp(2, newest), s2.lastTriggerCapture + 10);
    EXPECT_EQ(stamp(2, newest), stamp(1, newest) + 1);
}

// Board 2's input goes high, but board 1 keeps capturing until it is stopped by hand.
TEST(SequenceCapture, TriggerInputOfAnotherBoardDoesNotEndIt) {
    ConfigFile cfg("[global]\nboards=2\n");
    OpenLibrary lib;
    ASSERT_EQ(startRing(1, 1, 30, 0), 0);
    ASSERT_EQ(runControl("trigger 2"), "ok\n");
    EXPECT_EQ(pxd_getGPIn(2, 0), 1);
    EXPECT_NE(pxd_goneLive(1, 0), 0);
    ASSERT_EQ(pxd_goUnLive(1), 0);
    EXPECT_EQ(pxd_goneLive(1, 0), 0);
}

// With auto_trigger_ms set, the capture ends without any control command, and the input is left
// high.
TEST(SequenceCapture, AutomaticTriggerEndsTheCapture) {
    ConfigFile cfg("[global]\nauto_trigger_ms=50\n");
    OpenLibrary lib;
    ASSERT_EQ(startRing(1, 1, 100, 5), 0);
    ASSERT_TRUE(waitFor([] { return pxd_goneLive(1, 0) == 0; }));
    EXPECT_EQ(pxd_getGPIn(1, 0), 1);
    EXPECT_EQ(stamp(1, pxd_capturedBuffer(1)), statusOf(1).lastTriggerCapture + 5);
}

// These are refused: a first buffer after the last, buffer 0, and a negative delay. While a
// capture runs, starting another and changing the video size are both busy.
TEST(SequenceCapture, RefusesWhatTheBoardsCannotDo) {
    OpenLibrary lib;
    EXPECT_EQ(startRing(1, 10, 5, 0), PXERBADPARM);
    EXPECT_EQ(startRing(1, 0, 5, 0), PXERBADPARM);
    EXPECT_EQ(startRing(1, 1, 5, -1), PXERBADPARM);
    EXPECT_EQ(pxd_goLiveSeqTrig(1, 1, 5, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0,
                                0, 0, 0, 0),
              PXERBADPARM)
        << "only the general-purpose input ends a capture";
    ASSERT_EQ(startRing(1, 1, 5, 0), 0);
    EXPECT_EQ(startRing(1, 1, 5, 0), PXERBUSY);
    EXPECT_EQ(pxd_setVideoSize(640, 640, 0, 480, 480, 0, 1), PXERBUSY);
}

// Frames are counted at one byte per pixel. 4096 MiB over 1280 x 1024 gives 3276 buffers, and over
// 640 x 480 gives 13981. With -DM 3 board 2's 16 MiB allows only 12 full frames, and that smallest
// board sets the count.
TEST(FrameMemory, BufferCountFollowsMemoryAndVideoSize) {
    ConfigFile cfg("[global]\nboards=2\n[board2]\nmemory_mib=16\n");
    {
        OpenLibrary lib(" -IM 4096 -DM 1");
        EXPECT_EQ(pxd_imageZdim(), 4096 * 1024 / 1280);  // 3276
        ASSERT_EQ(pxd_setVideoSize(640, 640, 0, 480, 480, 0, 1), 0);
        EXPECT_EQ(pxd_imageZdim(), 4096 * 1048576LL / (640 * 480));
        EXPECT_EQ(pxd_setVideoSize(0, 0, 0, 480, 480, 0, 1), PXERBADPARM);
    }
    {
        OpenLibrary lib(" -IM 64 -DM 3");
        EXPECT_EQ(pxd_imageZdim(), 16 * 1024 * 1024 / (1280 * 1024)) << "smallest board counts";
    }
}

// VmRSS is given in kB; dividing by 1024 gives MiB. std::stol skips the spaces before the number,
// and -1 is returned if the line is absent.
long residentMiB() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

// Cycling captures over every buffer and rendering five must stay under 300 MiB resident with no
// raw buffers held, so captures store no full frames until rendered.
TEST(FrameMemory, FourGigabytesCostLittleUntilRawFilesAreLoaded) {
    OpenLibrary lib;
    const int buffers = pxd_imageZdim();
    ASSERT_EQ(startRing(1, 1, buffers, 0), 0);
    ASSERT_TRUE(waitFor([] { return statusOf(1).captureCount >= 200; }));
    ASSERT_EQ(pxd_goUnLive(1), 0);
    for (int b = 1; b <= 5; ++b)
        lumotest::renderBuffer(1, b, 1280, 1024);
    EXPECT_LT(residentMiB(), 300);
    EXPECT_EQ(statusOf(1).rawBuffersHeld, 0u);
}

// A 1 x 1 window gives INT32_MAX buffers. Snapping the last two must raise the peak by under 64
// MiB, and the last buffer's stored frame is a single pixel.
TEST(FrameMemory, TheLastBufferOfATinyWindowCostsLittle) {
    OpenLibrary lib;
    ASSERT_EQ(pxd_setVideoSize(1, 1, 0, 1, 1, 0, 1), 0);
    const int last = pxd_imageZdim();
    ASSERT_EQ(last, INT32_MAX);  // 4 GiB of one-byte frames, as many as a buffer number counts
    lumotest::resetPeakResident();
    const long before = lumotest::peakResidentMiB();
    ASSERT_EQ(pxd_goSnap(1, last), 0);
    ASSERT_EQ(pxd_goSnap(1, last - 1), 0);
    EXPECT_LT(lumotest::peakResidentMiB() - before, 64);
    EXPECT_EQ(pxd_capturedBuffer(1), last - 1);
    EXPECT_EQ(statusOf(1).captureCount, 2u);
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        EXPECT_EQ(sim.framePixels(1, last)->size(), 1u);
        return 0;
    });
}

}  // namespace
