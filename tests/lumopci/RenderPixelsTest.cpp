// The exact pixels of the simulation: the synthetic scene of fixed shots and
// renders of fixed frames are pinned by their hashes, so that work on the
// speed of the scene or of the renderer cannot change a single byte, nor
// can sharing the rows between threads. The hashes were taken from the
// straightforward single-threaded code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LumopciSupport.h"
#include "frame_cache.h"
#include "renderer.h"
#include "scene.h"
#include "worker_pool.h"

namespace {

using lumotest::ConfigFile;
using lumotest::OpenLibrary;
using lumotest::ScratchDir;

uint64_t fnv1a(const std::vector<uint8_t> &bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ULL;
    return h;
}

constexpr int kSensorW = 1280, kSensorH = 1024;

// A frame with every sensor value, edges, flat areas and noise: gradients
// crossed with a pseudo-random pattern.
std::vector<uint8_t> testFrame() {
    std::vector<uint8_t> f(static_cast<size_t>(kSensorW) * kSensorH);
    uint32_t s = 2463534242u;
    for (int y = 0; y < kSensorH; ++y)
        for (int x = 0; x < kSensorW; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            uint8_t v = static_cast<uint8_t>(s);
            if ((x / 64 + y / 64) % 3 == 0)
                v = static_cast<uint8_t>((x + 2 * y) & 0xFF);
            if ((x / 128) % 4 == 1 && (y / 96) % 2 == 0)
                v = static_cast<uint8_t>(x & 1 ? 250 : 3);
            f[static_cast<size_t>(y) * kSensorW + x] = v;
        }
    return f;
}

void loadTestFrame() {
    ScratchDir dir;
    const std::string path = dir.file("frame.bin");
    const auto frame = testFrame();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(frame.data()), static_cast<long>(frame.size()));
    ASSERT_EQ(pxd_setVideoSize(kSensorW, kSensorW, 0, kSensorH, kSensorH, 0, 1), 0);
    ASSERT_EQ(pxd_loadRawBuffers(1, path.c_str(), 1, 1, nullptr, 1, 0, 0), 0);
}

struct RenderCase {
    const char *what;
    int ulx, uly, lrx, lry;              // area of the frame
    int targetW, targetH, targetStride;  // target image
    int x, y, w, h;                      // rectangle in the target
    uint64_t colourHash, monochromeHash;
};

// Full frame, halves and crops at odd corners, enlargements, rectangles
// partly outside the target, a padded stride, one-column and one-row areas.
const RenderCase kRenders[] = {
    {"full frame", 0, 0, -1, -1, 1280, 1024, 3840, 0, 0, 1280, 1024, 0xa7b6a0ef98523aa5ULL,
     0xda3fcc043cef2e43ULL},
    {"full frame, padded stride", 0, 0, -1, -1, 1280, 1024, 3856, 0, 0, 1280, 1024,
     0x52871502561b82c5ULL, 0x9f0a4873068a47c3ULL},
    {"half size", 0, 0, -1, -1, 640, 512, 1920, 0, 0, 640, 512, 0x3457c3195e5059d0ULL,
     0x9bba512d633810efULL},
    {"odd crop shrunk", 101, 57, 932, 701, 760, 560, 2280, 13, 7, 700, 500, 0x9a3e894b287aed91ULL,
     0xb3378ca58cd2c104ULL},
    {"odd crop at the right and bottom edges", 333, 517, 1280, 1024, 947, 507, 2841, 0, 0, 947, 507,
     0x671a21ce7f18c0bfULL, 0xce10c426d09a2314ULL},
    {"small crop enlarged, partly outside", 7, 9, 90, 70, 400, 300, 1200, -37, -21, 500, 400,
     0x9d486f4e36c32331ULL, 0x6492b1dcedc9a1b8ULL},
    {"one column stretched", 641, 0, 642, -1, 20, 64, 60, 0, 0, 20, 64, 0x4da8af2a0a0e3b19ULL,
     0xe05968945dc1ffa1ULL},
    {"one row stretched", 0, 513, -1, 514, 64, 20, 192, 0, 0, 64, 20, 0x793f2750fa74c94dULL,
     0x89a0b1e97b9c5a95ULL},
    {"two columns at the left edge", 0, 100, 2, 300, 2, 200, 6, 0, 0, 2, 200, 0x56749575a5a501acULL,
     0x2e1f1ae43456a59eULL},
};

// Fills the target with a filler first, so bytes the render leaves count too.
std::vector<uint8_t> renderCase(const RenderCase &c) {
    std::vector<uint8_t> img(static_cast<size_t>(c.targetStride) * c.targetH, 0x5A);
    pxd_dib dib{img.data(), c.targetW, c.targetH, c.targetStride};
    EXPECT_EQ(
        pxd_renderStretchDIBits(1, 1, c.ulx, c.uly, c.lrx, c.lry, 0, &dib, c.x, c.y, c.w, c.h, 0),
        0)
        << c.what;
    return img;
}

// Balance on every channel, gamma, and a dark reference above zero.
void setBalance() {
    const unsigned dark[3] = {12, 9, 15}, darkTarget[3] = {2, 4, 6};
    const unsigned bright[3] = {158, 107, 87}, brightTarget[3] = {158, 158, 158};
    ASSERT_EQ(pxd_setImageDarkBalance(1, dark, darkTarget, 1.4), 0);
    ASSERT_EQ(pxd_setImageBrightBalance(1, bright, brightTarget, 1.4), 0);
}

void checkRenders(bool colour) {
    for (const RenderCase &c : kRenders) {
        const uint64_t want = colour ? c.colourHash : c.monochromeHash;
        const uint64_t got = fnv1a(renderCase(c));
        EXPECT_EQ(got, want) << (colour ? "colour: " : "monochrome: ") << c.what << " 0x"
                             << std::hex << got;
    }
}

TEST(RenderPixels, ColourFramesWithBalanceAndGamma) {
    OpenLibrary lib;
    loadTestFrame();
    setBalance();
    checkRenders(true);
}

TEST(RenderPixels, MonochromeFramesWithBalanceAndGamma) {
    ConfigFile cfg("[board1]\ncolour=0\n");
    OpenLibrary lib;
    loadTestFrame();
    setBalance();
    checkRenders(false);
}

TEST(RenderPixels, RenderingAgainGivesTheSameBytes) {
    OpenLibrary lib;
    loadTestFrame();
    setBalance();
    const auto first = renderCase(kRenders[0]);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(renderCase(kRenders[0]), first);
}

struct SceneCase {
    const char *what;
    lumopci::FrameShot shot;
    uint64_t frameHash, renderHash;
};

lumopci::FrameShot shot(lumopci::HeadModel model, bool colour, int width, int height, int left,
                        int top, double brightness, double time, uint32_t capture) {
    lumopci::FrameShot s;
    s.model = model;
    s.colour = colour;
    s.width = width;
    s.height = height;
    s.sensorLeft = left;
    s.sensorTop = top;
    s.brightness = brightness;
    s.sceneTime = time;
    s.captureNumber = capture;
    return s;
}

using lumopci::HeadModel;

// Fan and ball at different places, brightness on and off the identity, a
// window at odd sensor coordinates and one reaching past the sensor.
const SceneCase kScenes[] = {
    {"1280 colour, full sensor", shot(HeadModel::M1280, true, 1280, 1024, 0, 0, 1.0, 0.0371, 12345),
     0x3db1408c21805f1fULL, 0x5cb02292d42ee3ccULL},
    {"1280 colour, later, brighter", shot(HeadModel::M1280, true, 1280, 1024, 0, 0, 1.37, 1.29, 7),
     0xdbce97954116495dULL, 0x33b8d9f05b7ae063ULL},
    {"1280 monochrome, full sensor", shot(HeadModel::M1280, false, 1280, 1024, 0, 0, 1.0, 0.52, 99),
     0x385bdef266948b2dULL, 0x7be12f62916ced09ULL},
    {"1280 colour, odd window", shot(HeadModel::M1280, true, 601, 333, 37, 211, 0.8, 0.27, 4096),
     0x3120532cc3f2162dULL, 0x92051c0c555c59dfULL},
    {"1280 colour, window past the sensor",
     shot(HeadModel::M1280, true, 640, 200, 900, 900, 1.0, 0.9, 1), 0x2080fe9b4ce5d962ULL,
     0x70bb60143db1f1f3ULL},
    {"512 colour", shot(HeadModel::M512, true, 416, 512, 0, 0, 1.0, 0.61, 3000000000u),
     0x2b7237f4ed48a5dcULL, 0xf267995c50e591d9ULL},
    {"512 monochrome, narrow", shot(HeadModel::M512, false, 120, 64, 8, 300, 2.5, 0.05, 65535),
     0x80bbcd85cefc5015ULL, 0x996a90f4a8e1be03ULL},
};

std::vector<uint8_t> generated(const lumopci::FrameShot &s) {
    std::vector<uint8_t> f(static_cast<size_t>(s.width) * s.height);
    lumopci::generateFrame(s, f.data());
    return f;
}

// The pools the internal cases run with: none, one helper, three helpers.
// The bytes must not depend on how the rows are shared.
std::unique_ptr<lumopci::WorkerPool> poolOf(int helpers) {
    return helpers < 0 ? nullptr : std::make_unique<lumopci::WorkerPool>(helpers);
}
constexpr int kPools[] = {-1, 1, 3};

TEST(RenderPixels, SceneOfFixedShots) {
    lumopci::Balance b;
    b.darkReference = {12, 9, 15};
    b.darkTarget = {2, 4, 6};
    b.brightReference = {158, 107, 87};
    b.brightTarget = {158, 158, 158};
    b.gamma = 1.4;
    const lumopci::ChannelTables tables = lumopci::balanceTables(b);
    for (int helpers : kPools) {
        const auto pool = poolOf(helpers);
        lumopci::FrameCache cache(lumopci::FrameCache::kDefaultBytes, pool.get());
        for (const SceneCase &c : kScenes) {
            const auto frame = pool ? *cache.pixels(1, c.shot) : generated(c.shot);
            EXPECT_EQ(fnv1a(frame), c.frameHash)
                << c.what << ", helpers " << helpers << " 0x" << std::hex << fnv1a(frame);
            const int w = c.shot.width, h = c.shot.height;
            std::vector<uint8_t> img(3 * static_cast<size_t>(w) * h, 0x5A);
            lumopci::render({frame.data(), w, h, c.shot.colour}, {0, 0, w, h}, tables,
                            {img.data(), w, h, 3 * w}, {0, 0, w, h}, pool.get());
            EXPECT_EQ(fnv1a(img), c.renderHash)
                << c.what << ", helpers " << helpers << " 0x" << std::hex << fnv1a(img);
        }
    }
}

// Bands of rows made one by one, last band first, give the whole frame.
TEST(RenderPixels, FrameMadeInBandsInAnyOrder) {
    for (const SceneCase &c : kScenes) {
        std::vector<uint8_t> frame(static_cast<size_t>(c.shot.width) * c.shot.height, 0xA5);
        for (int first = (c.shot.height - 1) / 7 * 7; first >= 0; first -= 7)
            lumopci::generateRows(c.shot, frame.data(), first, first + 7);
        EXPECT_EQ(fnv1a(frame), c.frameHash) << c.what;
    }
}

// The fan through a whole turn, every 3 degrees, in colour and grey: at some
// angle the blades cross the hub's rows, share rows with each other and lie
// along the rows and the columns, so every way the painter splits a row into
// tested and sure pixels is met. One hash over the hashes of all frames.
TEST(RenderPixels, FanThroughAWholeTurn) {
    std::vector<uint8_t> hashes;
    for (bool colour : {true, false})
        for (int step = 0; step < 120; ++step) {
            const double time = step / (7.0 * 120);  // the fan turns 7 times a second
            const uint64_t h = fnv1a(generated(shot(HeadModel::M1280, colour, 1280, 1024, 0, 0,
                                                    step % 2 ? 1.0 : 1.2, time, step)));
            for (int byte = 0; byte < 8; ++byte)
                hashes.push_back(static_cast<uint8_t>(h >> (8 * byte)));
        }
    EXPECT_EQ(fnv1a(hashes), 0x0a070df9eec8dd55ULL) << std::hex << fnv1a(hashes);
}

// An area rendered from a band of its frame (its rows and the row above
// and below each, inside the frame) gives the bytes of the area rendered
// from the whole frame: at the top and bottom edges, on odd and even rows,
// one row high, in colour and grey.
TEST(RenderPixels, AreaFromABandOfItsFrame) {
    const lumopci::ChannelTables tables = lumopci::balanceTables({});
    const lumopci::Area areas[] = {{0, 0, 93, 93},      {500, 401, 593, 494}, {17, 930, 110, 1024},
                                   {1187, 6, 1280, 41}, {640, 512, 641, 513}, {3, 1023, 97, 1024}};
    for (bool colour : {true, false}) {
        const lumopci::FrameShot s = shot(HeadModel::M1280, colour, 1280, 1024, 0, 0, 1.0, 0.41, 5);
        const std::vector<uint8_t> frame = generated(s);
        for (const lumopci::Area &a : areas) {
            const int w = a.right - a.left, h = a.bottom - a.top;
            std::vector<uint8_t> whole(3 * static_cast<size_t>(w) * h, 0x5A), fromBand = whole;
            lumopci::render({frame.data(), 1280, 1024, colour}, a, tables,
                            {whole.data(), w, h, 3 * w}, {0, 0, w, h});
            const int first = std::max(0, a.top - 1), end = std::min(1024, a.bottom + 1);
            std::vector<uint8_t> band(1280 * static_cast<size_t>(end - first));
            lumopci::generateBand(s, band.data(), first, end);
            lumopci::render({band.data(), 1280, 1024, colour, first}, a, tables,
                            {fromBand.data(), w, h, 3 * w}, {0, 0, w, h});
            EXPECT_EQ(fromBand, whole)
                << (colour ? "colour" : "grey") << ", area at " << a.left << "," << a.top;
        }
    }
}

// Frames and areas a few pixels wide, where every column is an edge column:
// all renders appended into one byte string.
void tinyFramesAndAreas(int helpers) {
    const auto pool = poolOf(helpers);
    const lumopci::ChannelTables tables = lumopci::balanceTables({});
    std::vector<uint8_t> all;
    uint32_t s = 88172645u;
    for (bool bayer : {true, false})
        for (const auto &[w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}, {3, 3}, {5, 4}, {6, 7}}) {
            std::vector<uint8_t> frame(static_cast<size_t>(w) * h);
            for (uint8_t &v : frame) {
                s ^= s << 13;
                s ^= s >> 17;
                s ^= s << 5;
                v = static_cast<uint8_t>(s);
            }
            const lumopci::Area areas[] = {{0, 0, w, h}, {w / 2, h / 2, w, h}, {0, 0, 1, 1}};
            for (const lumopci::Area &a : areas)
                for (const auto &[tw, th] : {std::pair{w, h}, {7, 5}}) {
                    std::vector<uint8_t> img(3 * static_cast<size_t>(tw) * th, 0x5A);
                    lumopci::render({frame.data(), w, h, bayer}, a, tables,
                                    {img.data(), tw, th, 3 * tw}, {0, 0, tw, th}, pool.get());
                    all.insert(all.end(), img.begin(), img.end());
                }
        }
    EXPECT_EQ(fnv1a(all), 0x9e04aef85fef58d3ULL)
        << "helpers " << helpers << " 0x" << std::hex << fnv1a(all);
}

TEST(RenderPixels, TinyFramesAndAreas) {
    for (int helpers : kPools)
        tinyFramesAndAreas(helpers);
}

}  // namespace
