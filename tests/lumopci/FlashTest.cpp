// The flash of lumopci-ctl (a white rectangle in the frames captured from
// the next capture on, for a while) and pxd_readuchar (the bytes of an area
// of a buffer as the frame memory holds them), checked against the frame
// memory's own pixels and the capture stamps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LumopciSupport.h"
#include "SimulationAccess.h"

namespace {

using lumotest::ConfigFile;
using lumotest::OpenLibrary;
using lumotest::runControl;
using lumotest::statusOf;
using lumotest::waitFor;

struct Frame {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    uint32_t stamp() const { return lumopci::readStamp(bytes.data(), width, height); }
    // Every pixel of the rectangle (frame pixels) is white.
    bool white(int x, int y, int w, int h) const {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                if (bytes[static_cast<size_t>(row) * width + col] != 255)
                    return false;
        return true;
    }
};

Frame frameOf(int board, int buffer) {
    Frame f;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        const auto status = sim.status();
        for (const auto &s : status)
            if (s.board == board) {
                f.width = s.frameWidth;
                f.height = s.frameHeight;
            }
        if (const auto pixels = sim.framePixels(board, buffer))
            f.bytes = *pixels;
        return 0;
    });
    return f;
}

int startRing(int mask, int first, int last) {
    return pxd_goLiveSeqTrig(mask, first, last, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1,
                             0, 0, 0, 0, 0, 0, 0);
}

// The capture number of a flash reply, 0 when it is not one.
uint32_t flashedFrom(const std::string &reply) {
    const std::string head = "ok\nflash from capture ";
    if (reply.rfind(head, 0) != 0 || reply.back() != '\n')
        return 0;
    return static_cast<uint32_t>(std::stoul(reply.substr(head.size())));
}

TEST(Flash, LightsTheFramesFromTheNextCaptureOnForItsTime) {
    OpenLibrary lib;
    const int first = 1, last = 200;
    ASSERT_EQ(startRing(1, first, last), 0);
    ASSERT_TRUE(waitFor([] { return statusOf(1).captureCount > 20; }));
    const std::string reply = runControl("flash 1 900 700 64 48 100");
    const uint32_t from = flashedFrom(reply);
    ASSERT_GT(from, 20u) << reply;
    // 100 ms is 50 frames at 500 fps: wait for well more than that.
    ASSERT_TRUE(waitFor([&] { return statusOf(1).captureCount > from + 120; }));
    ASSERT_EQ(pxd_goUnLive(1), 0);

    std::map<uint32_t, bool> lit;  // capture number: shows the flash
    for (int b = first; b <= last; ++b) {
        const Frame f = frameOf(1, b);
        lit[f.stamp()] = f.white(900, 700, 64, 48);
        if (lit[f.stamp()]) {
            EXPECT_FALSE(f.white(899, 700, 1, 48) && f.white(900, 699, 64, 1))
                << "the rectangle is larger than asked";
        }
    }
    ASSERT_TRUE(lit.count(from) && lit.count(from - 1)) << "the ring no longer holds them";
    EXPECT_FALSE(lit[from - 1]) << "a frame before the flash";
    EXPECT_TRUE(lit[from]) << "the first frame after the flash";
    // One unbroken run of lit frames from `from` on, ended before the newest.
    uint32_t end = from;
    while (lit.count(end + 1) && lit[end + 1])
        ++end;
    for (const auto &[capture, on] : lit)
        EXPECT_EQ(on, capture >= from && capture <= end) << "capture " << capture;
    EXPECT_LT(end, lit.rbegin()->first) << "the flash never ended";
}

TEST(Flash, DefaultsToTheCentreOfTheLowerRightQuarter) {
    for (const char *ini : {"", "[board1]\nmodel=512\ncolour=0\n"}) {
        ConfigFile cfg(ini);
        OpenLibrary lib;
        const auto status = statusOf(1);
        const int w = status.frameWidth, h = status.frameHeight;
        const uint32_t from = flashedFrom(runControl("flash 1"));
        ASSERT_EQ(from, 1u);
        ASSERT_EQ(pxd_goSnap(1, 2), 0);
        const Frame f = frameOf(1, 2);
        ASSERT_EQ(f.stamp(), 1u);
        const int x = w * 3 / 4 - 64, y = h * 3 / 4 - 64;
        EXPECT_TRUE(f.white(x, y, 128, 128)) << ini;
        EXPECT_FALSE(f.white(x - 1, y, 1, 128)) << ini;
        EXPECT_FALSE(f.white(x, y + 128, 128, 1)) << ini;
    }
}

TEST(Flash, RefusesRectanglesOffTheSensorAndBoardsNotOpen) {
    OpenLibrary lib;
    EXPECT_EQ(runControl("flash 1 1200 900 128 128"),
              "error: the flash must lie on the sensor of board 1 (1280 x 1024)\n");
    EXPECT_EQ(runControl("flash 2"), "error: board 2 is not open\n");
    EXPECT_EQ(flashedFrom(runControl("flash 1 1152 896 128 128 5")), 1u) << "the last corner";
}

// Flashed frames are what the memory holds: they save to raw files as they
// were captured, and a memory file keeps them across opens.
TEST(Flash, FlashedFramesAreKeptAsCaptured) {
    lumotest::ScratchDir dir;
    ConfigFile cfg("[board1]\nmemory_file=" + dir.file("board1.mem") + "\n");
    const std::string raw = dir.file("flash.BIN");
    {
        OpenLibrary lib(" -IM 64 -DM 1");
        ASSERT_EQ(lib.result, 0);
        ASSERT_EQ(pxd_goSnap(1, 1), 0);
        ASSERT_EQ(flashedFrom(runControl("flash 1 100 200 30 40 60000")), 2u);
        ASSERT_EQ(pxd_goSnap(1, 2), 0);
        ASSERT_TRUE(frameOf(1, 2).white(100, 200, 30, 40));
        ASSERT_FALSE(frameOf(1, 1).white(100, 200, 30, 40));
        ASSERT_EQ(pxd_saveRawBuffers(1, raw.c_str(), 2, 2, nullptr, 1, 0, 0), 0);
    }
    OpenLibrary again(" -IM 64 -DM 1");
    ASSERT_EQ(again.result, 0);
    const Frame kept = frameOf(1, 2);
    EXPECT_EQ(kept.stamp(), 2u);
    EXPECT_TRUE(kept.white(100, 200, 30, 40)) << "the memory file lost the flash";
    EXPECT_FALSE(frameOf(1, 1).white(100, 200, 30, 40));
    ASSERT_EQ(pxd_loadRawBuffers(1, raw.c_str(), 5, 5, nullptr, 1, 0, 0), 0);
    EXPECT_EQ(frameOf(1, 5).bytes, kept.bytes);
    // A new capture after the reopening is not lit by the old flash.
    ASSERT_EQ(pxd_goSnap(1, 3), 0);
    EXPECT_FALSE(frameOf(1, 3).white(100, 200, 30, 40));
}

// The area of a frame's bytes, row after row.
std::vector<uint8_t> areaOf(const Frame &f, int l, int t, int r, int b) {
    std::vector<uint8_t> out;
    for (int y = t; y < b; ++y)
        out.insert(out.end(), f.bytes.begin() + static_cast<size_t>(y) * f.width + l,
                   f.bytes.begin() + static_cast<size_t>(y) * f.width + r);
    return out;
}

std::vector<uint8_t> readArea(int unit, int buffer, int l, int t, int r, int b, int *result) {
    std::vector<uint8_t> out(static_cast<size_t>(r - l) * (b - t), 0x5A);
    *result = pxd_readuchar(unit, buffer, l, t, r, b, out.data(), out.size(), "RAW");
    return out;
}

// Areas read before the frame was ever made (made for the read alone, only
// its rows), and again once the whole frame was made, give the frame's bytes.
TEST(ReadUchar, GivesTheBytesOfTheAreaAsTheMemoryHoldsThem) {
    for (const char *ini : {"", "[board1]\ncolour=0\n", "[board1]\nmodel=512\n"}) {
        ConfigFile cfg(ini);
        OpenLibrary lib;
        ASSERT_EQ(startRing(1, 1, 20), 0);
        ASSERT_TRUE(waitFor([] { return statusOf(1).captureCount > 30; }));
        ASSERT_GT(flashedFrom(runControl("flash 1 200 300 50 60 5000")), 30u);
        ASSERT_TRUE(waitFor([] { return statusOf(1).captureCount > 60; }));
        ASSERT_EQ(pxd_goUnLive(1), 0);
        const auto status = statusOf(1);
        const int w = status.frameWidth, h = status.frameHeight;
        struct Area {
            int l, t, r, b;
        };
        const Area areas[] = {
            {0, 0, w, h}, {195, 290, 261, 371}, {3, 5, 4, 6}, {w - 7, h - 3, w, h}};
        for (int buffer : {pxd_capturedBuffer(1), 7}) {
            std::vector<std::vector<uint8_t>> before;
            for (const Area &a : areas) {
                int result = 0;
                before.push_back(readArea(1, buffer, a.l, a.t, a.r, a.b, &result));
                EXPECT_EQ(result, (a.r - a.l) * (a.b - a.t));
            }
            const Frame f = frameOf(1, buffer);
            for (size_t i = 0; i < std::size(areas); ++i) {
                const Area &a = areas[i];
                EXPECT_EQ(before[i], areaOf(f, a.l, a.t, a.r, a.b))
                    << ini << " buffer " << buffer << " area " << i;
                int result = 0;
                EXPECT_EQ(readArea(1, buffer, a.l, a.t, a.r, a.b, &result),
                          areaOf(f, a.l, a.t, a.r, a.b))
                    << ini << " buffer " << buffer << " area " << i << ", made whole";
            }
        }
        // -1 reaches the edge; a buffer never captured is black.
        std::vector<uint8_t> tail(static_cast<size_t>(w - 10) * (h - 20));
        EXPECT_EQ(pxd_readuchar(1, pxd_capturedBuffer(1), 10, 20, -1, -1, tail.data(), tail.size(),
                                nullptr),
                  static_cast<int>(tail.size()));
        EXPECT_EQ(tail, areaOf(frameOf(1, pxd_capturedBuffer(1)), 10, 20, w, h));
        int result = 0;
        EXPECT_EQ(readArea(1, 25, 0, 0, 8, 8, &result), std::vector<uint8_t>(64, 0));
    }
}

TEST(ReadUchar, RefusesAreasAndBuffersItCannotRead) {
    ConfigFile cfg("[global]\nboards=2\n");
    OpenLibrary lib;
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    std::vector<uint8_t> out(1280 * 1024);
    const struct {
        int unit, buffer, l, t, r, b;
        size_t count;
        const char *colorspace;
        int result;
    } cases[] = {
        {1, 1, 0, 0, 16, 16, 256, "RAW", 256},          // the area exactly
        {1, 1, 0, 0, 16, 16, 255, "RAW", PXERBADPARM},  // one byte short
        {1, 1, 8, 0, 8, 16, 256, "RAW", PXERBADPARM},   // empty
        {1, 1, -2, 0, 8, 16, 256, "RAW", PXERBADPARM},
        {1, 1, 0, 0, 1281, 16, out.size(), "RAW", PXERBADPARM},
        {1, 1, 0, 1000, 16, 1025, out.size(), "RAW", PXERBADPARM},
        {1, 0, 0, 0, 16, 16, 256, "RAW", PXERBADPARM},
        {1, pxd_imageZdim() + 1, 0, 0, 16, 16, 256, "RAW", PXERBADPARM},
        {1, 1, 0, 0, 16, 16, 256, "RGB", PXERBADPARM},
        {3, 1, 0, 0, 16, 16, 256, "RAW", PXERBADUNIT},  // one board at a time
        {4, 1, 0, 0, 16, 16, 256, "RAW", PXERBADUNIT},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            pxd_readuchar(c.unit, c.buffer, c.l, c.t, c.r, c.b, out.data(), c.count, c.colorspace),
            c.result)
            << c.unit << " " << c.buffer << " " << c.l << "," << c.t << "-" << c.r << "," << c.b;
    EXPECT_EQ(pxd_readuchar(1, 1, 0, 0, 16, 16, nullptr, 256, "RAW"), PXERBADPARM);
    pxd_PIXCIclose();
    EXPECT_EQ(pxd_readuchar(1, 1, 0, 0, 16, 16, out.data(), 256, "RAW"), PXERNOTOPEN);
}

}  // namespace
