// The image trigger's comparison of two frames, the checks of its settings
// and its watch's arithmetic on the ring, on their own.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/ChangeDetector.h"
#include "acquisition/ImageTriggerRing.h"
#include "acquisition/ImageTriggerSettings.h"

namespace {

using acquisition::ActivePixels;
using acquisition::ChangeDetector;
using acquisition::ImageTriggerError;
using acquisition::ImageTriggerSettings;
using acquisition::RequiredActivePixels;

TEST(ChangeDetector, RequiredPixelsAreThePercentageRoundedUp) {
    const struct {
        std::int64_t pixels;
        int percent;
        std::int64_t required;
    } cases[] = {
        {100, 5, 5}, {101, 5, 6}, {65536, 5, 3277}, {75000, 5, 3750}, {1310720, 100, 1310720},
        {7, 1, 1},   {0, 5, 1},   {100, 0, 1},      {100, 250, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(RequiredActivePixels(c.pixels, c.percent), c.required)
            << c.pixels << " at " << c.percent << " %";
}

TEST(ChangeDetector, APixelIsActiveFromTheLevelOnInEitherDirection) {
    const std::vector<std::uint8_t> before = {100, 100, 100, 100, 0, 255, 40};
    const std::vector<std::uint8_t> after = {132, 131, 68, 69, 255, 0, 40};
    // Changes: +32, +31, -32, -31, +255, -255, 0.
    EXPECT_EQ(ActivePixels(before.data(), after.data(), before.size(), 32), 4u);
    EXPECT_EQ(ActivePixels(before.data(), after.data(), before.size(), 31), 6u);
    EXPECT_EQ(ActivePixels(before.data(), after.data(), before.size(), 255), 2u);
    EXPECT_EQ(ActivePixels(before.data(), after.data(), before.size(), 1), 6u);
}

// A region of 100 pixels at 5 %: four active pixels do not trigger, five do.
TEST(ChangeDetector, DiffersFromTheAreaOn) {
    const ChangeDetector d(100, 20, 5);
    std::vector<std::uint8_t> before(100, 50), after(100, 50);
    for (int i = 0; i < 4; ++i)
        after[i * 17] = 80;
    after[99] = 69;  // below the level
    EXPECT_FALSE(d.Differs(before.data(), after.data()));
    after[98] = 70;  // the fifth, exactly the level
    EXPECT_TRUE(d.Differs(before.data(), after.data()));
}

// Light that brightens the whole region by more than the level in the end,
// but by less than the level from one frame to the next, never triggers; a
// step of the level does.
TEST(ChangeDetector, SlowChangesNeverTrigger) {
    const std::size_t pixels = 256 * 256;
    const ChangeDetector d(pixels, 32, 5);
    std::vector<std::uint8_t> frame(pixels), previous;
    for (std::size_t i = 0; i < pixels; ++i)
        frame[i] = static_cast<std::uint8_t>(i % 7);
    for (int step = 0; step < 7; ++step) {
        previous = frame;
        for (std::uint8_t &v : frame)
            v = static_cast<std::uint8_t>(v + 31);
        EXPECT_FALSE(d.Differs(previous.data(), frame.data())) << "step " << step;
    }
    EXPECT_GE(frame[0], 7 * 31) << "the light changed by far more than the level";
    previous = frame;
    for (std::uint8_t &v : frame)
        v = static_cast<std::uint8_t>(v - 32);
    EXPECT_TRUE(d.Differs(previous.data(), frame.data()));
}

// A 128 x 128 change in a whole 1280 x 1024 frame is 1.25 % of it.
TEST(ChangeDetector, SmallChangeInAWholeFrame) {
    const std::size_t w = 1280, h = 1024;
    std::vector<std::uint8_t> before(w * h, 90), after = before;
    for (std::size_t y = 700; y < 828; ++y)
        for (std::size_t x = 900; x < 1028; ++x)
            after[y * w + x] = 255;
    EXPECT_TRUE(ChangeDetector(w * h, 32, 1).Differs(before.data(), after.data()));
    EXPECT_FALSE(ChangeDetector(w * h, 32, 2).Differs(before.data(), after.data()));
    EXPECT_FALSE(ChangeDetector(w * h, 166, 1).Differs(before.data(), after.data()));
    EXPECT_TRUE(ChangeDetector(w * h, 165, 1).Differs(before.data(), after.data()));
}

ImageTriggerSettings region(int l, int t, int r, int b, int level = 32, int area = 5) {
    ImageTriggerSettings s;
    s.On = true;
    s.Left = l;
    s.Top = t;
    s.Right = r;
    s.Bottom = b;
    s.Level = level;
    s.Area = area;
    return s;
}

TEST(ImageTriggerSettings, RegionMustBeInsideTheWindowAndNotEmpty) {
    const tools::PixelRect window{0, 384, 1280, 640};  // 1280 x 256 in the middle rows
    const struct {
        ImageTriggerSettings s;
        const char *starts;  // "" when usable
    } cases[] = {
        {region(0, 384, 1280, 640), ""},
        {region(800, 400, 1100, 620), ""},
        {region(800, 400, 800, 620), "The image trigger region is empty"},
        {region(800, 620, 1100, 400), "The image trigger region is empty"},
        {region(800, 383, 1100, 620), "The image trigger region (left 800, top 383"},
        {region(800, 400, 1100, 641), "The image trigger region (left 800, top 400"},
        {region(800, 700, 1100, 950), "The image trigger region (left 800, top 700"},
        {region(0, 400, 1281, 620), "The image trigger region"},
        {region(800, 400, 1100, 620, 0), "The image trigger level must be 1 to 255, not 0."},
        {region(800, 400, 1100, 620, 256), "The image trigger level must be 1 to 255, not 256."},
        {region(800, 400, 1100, 620, 32, 0), "The image trigger area must be 1 to 100 %, not 0."},
        {region(800, 400, 1100, 620, 32, 101), "The image trigger area must be 1 to 100 %"},
    };
    for (const auto &c : cases) {
        const auto error = ImageTriggerError(c.s, window);
        if (!*c.starts) {
            EXPECT_FALSE(error) << error->toStdString();
            continue;
        }
        ASSERT_TRUE(error) << c.starts;
        EXPECT_TRUE(error->startsWith(QString::fromLatin1(c.starts))) << error->toStdString();
    }
    // The message says where the region may go.
    EXPECT_EQ(*ImageTriggerError(region(800, 700, 1100, 950), window),
              "The image trigger region (left 800, top 700, right 1100, bottom 950) is outside "
              "the camera's window: it must lie within columns 0 to 1279 and rows 384 to 639 "
              "(right and bottom may reach 1280 and 640).");
}

TEST(ImageTriggerSettings, RegionInTheFrameIsOffsetByTheWindow) {
    const tools::PixelRect window{40, 384, 1240, 640};
    EXPECT_EQ(acquisition::RegionInFrame(region(800, 400, 1100, 620), window),
              (tools::PixelRect{760, 16, 1060, 236}));
    EXPECT_EQ(acquisition::CapturedArea(40, 384, 1200, 256), window);
}

// A ring of 40 buffers at 500 frames a second: a frame every 2 ms.
TEST(RingFollower, FollowsTheRingFromLookToLook) {
    using acquisition::RingFollower;
    const struct {
        const char *name;
        int compared;                               // the buffer compared last, the newest at 0 s
        std::vector<std::pair<int, double>> looks;  // newest buffer, seconds
        int compares;                               // buffers compared after the first look
        int age;
        bool nextOvertaken;  // the buffer after the one compared last
    } cases[] = {
        {"KeepingUp", 10, {{15, 0.010}}, 3, 2, false},
        {"ThroughTheRingsEnd", 38, {{3, 0.010}}, 0, 5, false},
        // 33 behind, then 9 more while the next buffer was read: the ring
        // went round past it, though its number is only 2 ahead.
        {"OvertakenWhileReading", 21, {{14, 0.066}, {23, 0.084}}, 0, 42, true},
        {"NearTheEnd", 21, {{14, 0.066}, {16, 0.070}}, 0, 35, false},
        // Away for 100 frames: the number says 2.
        {"AwayForMoreThanARing", 10, {{12, 0.200}}, 0, 101, true},
    };
    for (const auto &c : cases) {
        RingFollower ring(1, 40, 500);
        ring.Start(c.compared, 0);
        for (const auto &[newest, at] : c.looks)
            ring.Look(newest, at);
        for (int i = 0; i < c.compares; ++i)
            ring.Compared();
        EXPECT_EQ(ring.Age(), c.age) << c.name;
        EXPECT_EQ(ring.Overtaken(ring.Age() - 1), c.nextOvertaken) << c.name;
    }
}

TEST(RingFollower, BuffersBackAndAheadWrapInTheSegment) {
    const acquisition::RingFollower ring(41, 80, 500);  // the second segment of 40
    EXPECT_EQ(ring.Back(43, 5), 78);
    EXPECT_EQ(ring.Back(60, 5), 55);
    EXPECT_EQ(ring.Advanced(78, 43), 5);
    EXPECT_EQ(ring.Advanced(43, 43), 0);
    EXPECT_EQ(ring.Readable(), 37);
    EXPECT_FALSE(ring.Overtaken(37));
    EXPECT_TRUE(ring.Overtaken(38));
}

// A catch-up keeps what it can still read, less about 10 ms of frames.
TEST(RingFollower, KeptAtCatchUp) {
    const struct {
        int ring;
        double rate;
        int kept;
    } cases[] = {{60, 500, 52}, {40, 500, 32}, {400, 500, 392}, {1000, 2000, 977},
                 {10, 2000, 4}, {4, 500, 0},   {1, 500, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(acquisition::KeptAtCatchUp(c.ring, c.rate), c.kept) << c.ring << " at " << c.rate;
}

}  // namespace
