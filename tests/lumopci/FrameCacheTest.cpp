// The cache of generated frames: a playback of a recorded segment makes each
// frame once, the least recently used frames go first within the bytes
// allowed, frames still shown are never written over, and many threads may
// ask at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "frame_cache.h"
#include "worker_pool.h"

namespace {

using lumopci::FrameCache;
using lumopci::FrameShot;

// Builds the shot the tests ask for: the default 64 x 32 size is kSmall bytes, and the scene time
// moves with the capture number (capture 7 gives 0.091), so shots of different captures differ in
// two fields.
FrameShot shotOf(uint32_t capture, int width = 64, int height = 32) {
    FrameShot s;
    s.width = width;
    s.height = height;
    s.captureNumber = capture;
    s.sceneTime = 0.013 * capture;
    return s;
}

// Makes the reference frame straight from generateFrame, one byte per pixel, without the cache, so
// every comparison checks the cache against a fresh frame.
std::vector<uint8_t> made(const FrameShot &s) {
    std::vector<uint8_t> f(static_cast<size_t>(s.width) * s.height);
    lumopci::generateFrame(s, f.data());
    return f;
}

// Byte size of a default 64 x 32 shot; capacities below are counted in these frames.
constexpr size_t kSmall = 64 * 32;

// Three passes over captures 1..50 at 1280 x 1024; a count of 50 frames made means the second and
// third passes came wholly from the cache, so the default room must keep all fifty.
TEST(FrameCache, PlaybackOfAFiftyFrameSegmentMakesEachFrameOnce) {
    lumopci::WorkerPool pool(1);
    FrameCache cache(FrameCache::kDefaultBytes, &pool);
    for (int round = 0; round < 3; ++round)
        for (uint32_t f = 1; f <= 50; ++f)
            ASSERT_EQ(
                lumopci::readStamp(cache.pixels(1, shotOf(f, 1280, 1024))->data(), 1280, 1024), f);
    EXPECT_EQ(cache.framesMade(), 50u);
    EXPECT_LE(cache.bytesHeld(), FrameCache::kDefaultBytes);
}

TEST(FrameCache, LeastRecentlyUsedFramesGoFirstWithinTheBytes) {
    FrameCache cache(4 * kSmall);
    for (uint32_t f = 1; f <= 4; ++f)
        cache.pixels(1, shotOf(f));
    // After 1..4 the order from oldest is 2, 3, 4, 1; shot 5 then fills a four-frame room by
    // pushing out 2.
    cache.pixels(1, shotOf(1));  // 2 is now the least recently used
    cache.pixels(1, shotOf(5));
    EXPECT_EQ(cache.framesHeld(), 4u);
    EXPECT_EQ(cache.bytesHeld(), 4 * kSmall);
    // The four kept frames must come back without raising the made count, while frame 2 is made
    // exactly once more.
    const uint64_t before = cache.framesMade();
    for (uint32_t kept : {1u, 3u, 4u, 5u})
        cache.pixels(1, shotOf(kept));
    EXPECT_EQ(cache.framesMade(), before) << "kept frames were made again";
    EXPECT_EQ(*cache.pixels(1, shotOf(2)), made(shotOf(2)));
    EXPECT_EQ(cache.framesMade(), before + 1);
}

TEST(FrameCache, EveryDescribingValueTellsFramesApart) {
    FrameCache cache;
    const FrameShot base = shotOf(7);
    // Each of the eight copies differs from the base in one field only, and each must be made anew
    // rather than served as the base.
    std::vector<FrameShot> others(8, base);
    others[0].captureNumber = 8;
    others[1].sceneTime += 0.25;
    others[2].brightness = 1.5;
    others[3].sensorLeft = 2;
    others[4].sensorTop = 2;
    others[5].colour = false;
    others[6].model = lumopci::HeadModel::M512;
    others[7].width = 32;
    const auto first = cache.pixels(1, base);
    for (const FrameShot &o : others)
        EXPECT_EQ(*cache.pixels(1, o), made(o));
    // The same shot for board 2 is its own entry, giving 1 base + 8 others + 1 frames made.
    cache.pixels(2, base);  // another board
    EXPECT_EQ(cache.framesMade(), 1u + others.size() + 1u);
    // A repeat ask returns the very handle of the first, not a new frame.
    EXPECT_EQ(cache.pixels(1, base), first);
}

TEST(FrameCache, AFrameStillShownIsNeverWrittenOver) {
    FrameCache cache(kSmall);  // room for one frame
    // The held handle keeps frame 1 readable while frames 2..5 each take the cache's only room.
    const auto shown = cache.pixels(1, shotOf(1));
    for (uint32_t f = 2; f <= 5; ++f)
        EXPECT_EQ(*cache.pixels(1, shotOf(f)), made(shotOf(f)));
    EXPECT_EQ(*shown, made(shotOf(1)));
}

TEST(FrameCache, FramesLargerThanTheRoomAreMadeButNotKept) {
    // One byte short of a 64 x 32 frame: the frame is still returned but nothing stays held.
    FrameCache cache(kSmall - 1);
    EXPECT_EQ(*cache.pixels(1, shotOf(3)), made(shotOf(3)));
    EXPECT_EQ(cache.framesHeld(), 0u);
    EXPECT_EQ(cache.bytesHeld(), 0u);
}

TEST(FrameCache, TinyFramesAreBoundedInNumber) {
    FrameCache cache;
    // 8 x 1 frames are 8 bytes each, so the entry limit, not the byte limit, caps what is held.
    const uint32_t frames = FrameCache::kMaxEntries + 10;
    for (uint32_t f = 1; f <= frames; ++f)
        cache.pixels(1, shotOf(f, 8, 1));
    EXPECT_EQ(cache.framesHeld(), FrameCache::kMaxEntries);
    EXPECT_EQ(cache.bytesHeld(), 8 * FrameCache::kMaxEntries);
}

TEST(FrameCache, ManyThreadsAskingAtOnceGetTheirFrames) {
    lumopci::WorkerPool pool(1);
    FrameCache cache(10 * 320 * 240, &pool);  // 10 of 30 frames fit
    std::vector<std::vector<uint8_t>> expected;
    for (uint32_t f = 1; f <= 30; ++f)
        expected.push_back(made(shotOf(f, 320, 240)));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 150; ++i) {
                // Each thread walks the 30 frames with stride t + 3 from offset t (thread 1, i = 2
                // gives 1 + 9 % 30 = 10), so threads overlap on frames while forcing evictions.
                const uint32_t f = 1 + (i * (t + 3) + t) % 30;
                if (*cache.pixels(1, shotOf(f, 320, 240)) != expected[f - 1])
                    ++wrong;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.bytesHeld(), 10u * 320 * 240);
}

// Six threads ask for one large shot at once; a single frame made shows the later ones waited for
// it instead of making their own.
TEST(FrameCache, ThreadsAskingForAFrameBeingMadeWaitForIt) {
    FrameCache cache;
    const FrameShot big = shotOf(42, 1280, 1024);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            if (lumopci::readStamp(cache.pixels(1, big)->data(), 1280, 1024) != 42)
                ++wrong;
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(cache.framesMade(), 1u);
}

}  // namespace
