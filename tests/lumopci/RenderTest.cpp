// Rendering into B,G,R targets: orientation, colour order, debayering,
// balance and gamma, stretching, and the stamp surviving all of it.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <vector>

#include "LumopciSupport.h"

namespace {

using lumotest::ConfigFile;
using lumotest::OpenLibrary;
using lumotest::ScratchDir;

constexpr int kW = 64, kH = 32;

// Loads an 8-bit frame of kW x kH into buffer 1 through a raw file.
void loadFrame(const std::vector<uint8_t> &frame) {
    ScratchDir dir;
    const std::string path = dir.file("frame.bin");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(frame.data()), static_cast<long>(frame.size()));
    ASSERT_EQ(pxd_setVideoSize(kW, kW, 0, kH, kH, 0, 1), 0);
    ASSERT_EQ(pxd_loadRawBuffers(1, path.c_str(), 1, 1, nullptr, 1, 0, 0), 0);
}

// Bayer R G / G B: a quadrant per colour.
std::vector<uint8_t> quadrants() {
    std::vector<uint8_t> f(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int site = (y & 1) * 2 + (x & 1);  // 0 R, 1 and 2 G, 3 B
            const bool top = y < kH / 2, left = x < kW / 2;
            int v = 0;
            if (top && left)
                v = site == 0 ? 200 : 0;  // red
            if (top && !left)
                v = site == 1 || site == 2 ? 200 : 0;  // green
            if (!top && left)
                v = site == 3 ? 200 : 0;  // blue
            if (!top && !left)
                v = 200;  // white
            f[y * kW + x] = static_cast<uint8_t>(v);
        }
    return f;
}

struct Bgr {
    int b, g, r;
};
Bgr at(const std::vector<uint8_t> &img, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {img[i], img[i + 1], img[i + 2]};
}

TEST(Render, ColourOrderAndOrientation) {
    OpenLibrary lib;
    loadFrame(quadrants());
    const auto img = lumotest::renderBuffer(1, 1, kW, kH);
    const struct {
        int x, y;
        Bgr want;
    } cases[] = {{16, 8, {0, 0, 200}},
                 {48, 8, {0, 200, 0}},
                 {16, 24, {200, 0, 0}},
                 {48, 24, {200, 200, 200}}};
    for (const auto &c : cases) {
        const Bgr got = at(img, kW, c.x, c.y);
        EXPECT_EQ(got.b, c.want.b) << c.x << "," << c.y;
        EXPECT_EQ(got.g, c.want.g) << c.x << "," << c.y;
        EXPECT_EQ(got.r, c.want.r) << c.x << "," << c.y;
    }
}

TEST(Render, AreaIsStretchedIntoTheTargetRectangle) {
    OpenLibrary lib;
    loadFrame(quadrants());
    std::vector<uint8_t> img(3 * 100 * 50, 7);
    pxd_dib dib{img.data(), 100, 50, 300};
    // The top-right (green) quadrant into a 40 x 20 rectangle at (10, 5).
    ASSERT_EQ(pxd_renderStretchDIBits(1, 1, 32, 0, 64, 16, 0, &dib, 10, 5, 40, 20, 0), 0);
    for (int y = 6; y < 24; ++y)
        for (int x = 11; x < 49; ++x) {
            const Bgr p = at(img, 100, x, y);
            ASSERT_TRUE(p.b == 0 && p.g == 200 && p.r == 0) << x << "," << y;
        }
    EXPECT_EQ(at(img, 100, 9, 5).g, 7) << "outside the rectangle untouched";
    EXPECT_EQ(at(img, 100, 50, 5).g, 7);
    EXPECT_EQ(at(img, 100, 10, 25).g, 7);
}

TEST(Render, BalanceAndGammaPerChannel) {
    OpenLibrary lib;
    loadFrame(std::vector<uint8_t>(kW * kH, 100));
    const unsigned ref[3] = {100, 50, 200}, target[3] = {200, 100, 100}, none[3] = {0, 0, 0};
    ASSERT_EQ(pxd_setImageDarkBalance(1, none, none, 1.0), 0);
    ASSERT_EQ(pxd_setImageBrightBalance(1, ref, target, 1.0), 0);
    Bgr p = at(lumotest::renderBuffer(1, 1, kW, kH), kW, 10, 10);
    EXPECT_EQ(p.r, 200);
    EXPECT_EQ(p.g, 200);
    EXPECT_EQ(p.b, 50);
    ASSERT_EQ(pxd_setImageBrightBalance(1, none, none, 2.0), 0);
    p = at(lumotest::renderBuffer(1, 1, kW, kH), kW, 10, 10);
    EXPECT_EQ(p.g, 160);  // 255 * (100 / 255) ^ (1 / 2)
    const unsigned dark[3] = {20, 20, 20};
    ASSERT_EQ(pxd_setImageDarkBalance(1, dark, none, 1.0), 0);
    ASSERT_EQ(pxd_setImageBrightBalance(1, none, none, 1.0), 0);
    EXPECT_EQ(at(lumotest::renderBuffer(1, 1, kW, kH), kW, 10, 10).g, 80);
}

TEST(Render, MonochromeHeadsRenderGrey) {
    ConfigFile cfg("[board1]\ncolour=0\n");
    OpenLibrary lib;
    loadFrame(quadrants());
    const Bgr p = at(lumotest::renderBuffer(1, 1, kW, kH), kW, 16, 8);
    EXPECT_EQ(p.b, p.g);
    EXPECT_EQ(p.g, p.r);
}

TEST(Render, StampSurvivesBalanceGammaAndHalfSize) {
    OpenLibrary lib;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(pxd_goSnap(1, 2), 0);
    const unsigned ref[3] = {158, 107, 87}, target[3] = {158, 158, 158};
    ASSERT_EQ(pxd_setImageBrightBalance(1, ref, target, 2.2), 0);
    const auto half = lumotest::renderBuffer(1, 2, 640, 512);
    EXPECT_EQ(lumotest::stampOf(half, 640, 4), 3u);
}

// A small area of a captured frame is rendered from the rows it needs when
// the frame has not been made yet, and from the made frame afterwards: the
// pixels are the same either way.
TEST(Render, SmallAreaOfACapturedFrameBeforeAndAfterTheWholeFrame) {
    OpenLibrary lib;
    ASSERT_EQ(lib.result, 0);
    ASSERT_EQ(pxd_goSnap(1, 2), 0);
    const int w = 1280, h = 1024;
    const int left = 301, top = 517, aw = 93, ah = 95;
    std::vector<uint8_t> before(3 * aw * ah, 7), after(3 * aw * ah, 9);
    pxd_dib small{before.data(), aw, ah, 3 * aw};
    ASSERT_EQ(
        pxd_renderStretchDIBits(1, 2, left, top, left + aw, top + ah, 0, &small, 0, 0, aw, ah, 0),
        0);
    const auto whole = lumotest::renderBuffer(1, 2, w, h);
    small.bits = after.data();
    ASSERT_EQ(
        pxd_renderStretchDIBits(1, 2, left, top, left + aw, top + ah, 0, &small, 0, 0, aw, ah, 0),
        0);
    EXPECT_EQ(before, after);
    for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(before[(y * aw + x) * 3 + c], whole[((top + y) * w + left + x) * 3 + c])
                    << x << "," << y;
}

TEST(Render, RefusesBadArguments) {
    OpenLibrary lib;
    std::vector<uint8_t> img(3 * 10 * 10);
    pxd_dib dib{img.data(), 10, 10, 30};
    EXPECT_EQ(pxd_renderStretchDIBits(1, 0, 0, 0, -1, -1, 0, &dib, 0, 0, 10, 10, 0), PXERBADPARM);
    EXPECT_EQ(pxd_renderStretchDIBits(1, 1, 0, 0, -1, -1, 0, nullptr, 0, 0, 10, 10, 0),
              PXERBADPARM);
    EXPECT_EQ(pxd_renderStretchDIBits(1, 1, 5, 0, 5, -1, 0, &dib, 0, 0, 10, 10, 0), PXERBADPARM);
    EXPECT_EQ(pxd_renderStretchDIBits(1, 1, 0, 0, 2000, -1, 0, &dib, 0, 0, 10, 10, 0), PXERBADPARM);
    EXPECT_EQ(pxd_renderStretchDIBits(4, 1, 0, 0, -1, -1, 0, &dib, 0, 0, 10, 10, 0), PXERBADUNIT);
    // A rectangle partly outside the target is clipped, not refused.
    EXPECT_EQ(pxd_renderStretchDIBits(1, 1, 0, 0, -1, -1, 0, &dib, -5, -5, 20, 20, 0), 0);
}

TEST(Render, TargetsAndRectanglesWhoseEdgesOverflowAreRefused) {
    OpenLibrary lib;
    loadFrame(quadrants());
    // A 64 x 4 target, then guard bytes no call may reach.
    constexpr size_t kTarget = 3 * 64 * 4;
    const struct {
        int width, stride, x, y, w, h;
        int result;
    } cases[] = {
        {0x55555556, 192, 0, 0, 100, 4, PXERBADPARM},      // 3 x width wraps round to 2
        {64, 192, INT_MAX - 5, 0, 10, 4, PXERBADPARM},     // right edge past INT_MAX
        {64, 192, 0, INT_MAX - 1, 10, 4, PXERBADPARM},     // bottom edge past INT_MAX
        {64, 192, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},  // ends left of and above the target
        {64, 192, 70, 0, INT_MAX - 70, 4, 0},              // starts right of it
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> img(kTarget + 4096, 7);
        pxd_dib dib{img.data(), c.width, 4, c.stride};
        EXPECT_EQ(pxd_renderStretchDIBits(1, 1, 0, 0, -1, -1, 0, &dib, c.x, c.y, c.w, c.h, 0),
                  c.result)
            << c.width << " " << c.x << "," << c.y << " " << c.w << " x " << c.h;
        EXPECT_TRUE(img == std::vector<uint8_t>(kTarget + 4096, 7))
            << "nothing drawn for " << c.x << "," << c.y;
    }
}

TEST(Render, HugeStretchDrawsOnlyItsVisiblePart) {
    OpenLibrary lib;
    loadFrame(quadrants());
    std::vector<uint8_t> img(3 * 64 * 4, 7);
    pxd_dib dib{img.data(), 64, 4, 3 * 64};
    lumotest::resetPeakResident();
    const long before = lumotest::peakResidentMiB();
    // Only the last 64 of INT_MAX columns fall into the target: the right
    // edge of the frame, green above and white below.
    ASSERT_EQ(
        pxd_renderStretchDIBits(1, 1, 0, 0, -1, -1, 0, &dib, -(INT_MAX - 64), 0, INT_MAX, 4, 0), 0);
    EXPECT_LT(lumotest::peakResidentMiB() - before, 64);
    for (int x = 0; x < 64; ++x) {
        const Bgr top = at(img, 64, x, 1), bottom = at(img, 64, x, 2);
        ASSERT_TRUE(top.b == 0 && top.g == 200 && top.r == 0) << x;
        ASSERT_TRUE(bottom.b == 200 && bottom.g == 200 && bottom.r == 200) << x;
    }
}

}  // namespace
