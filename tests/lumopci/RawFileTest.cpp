// Raw buffer files: buffer i in slot i, bit-exact round trips, and loads
// that fail without touching memory.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "LumopciSupport.h"
#include "SimulationAccess.h"

namespace {

using lumotest::OpenLibrary;
using lumotest::ScratchDir;

std::vector<uint8_t> pixels(int buffer) {
    std::vector<uint8_t> out;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        out = *sim.framePixels(1, buffer);
        return 0;
    });
    return out;
}

// lib is a member, so the library is open before SetUp runs. Every buffer is saved into the slot
// with its own number in a single file and then snapped again, so only a load can bring the saved
// pixels back.
class RawFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(lib.result, 0);
        ASSERT_EQ(pxd_setVideoSize(320, 320, 0, 240, 240, 0, 1), 0);
        for (int b = 1; b <= 4; ++b)
            ASSERT_EQ(pxd_goSnap(1, b), 0);
        for (int b = 1; b <= 4; ++b)
            saved.push_back(pixels(b));
        for (int b = 1; b <= 4; ++b)
            ASSERT_EQ(pxd_saveRawBuffers(1, path.c_str(), b, b, nullptr, b, 0, 0), 0);
        for (int b = 1; b <= 4; ++b)
            ASSERT_EQ(pxd_goSnap(1, b), 0);  // overwrite
    }
    OpenLibrary lib;
    ScratchDir dir;
    // This initialiser relies on dir being declared above it.
    const std::string path = dir.file("rec.BIN");
    std::vector<std::vector<uint8_t>> saved;
};

TEST_F(RawFiles, EachBufferHasItsSlot) {
    // Each slot is 320 x 240 = 76800 bytes, one byte per pixel, so four slots make 307200 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 4u * 320 * 240);
    // Loading in mixed order shows that each buffer comes from the slot with its own number.
    for (int b : {3, 1, 4, 2})
        ASSERT_EQ(pxd_loadRawBuffers(1, path.c_str(), b, b, nullptr, b, 0, 0), 0);
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(pixels(b), saved[b - 1]) << "buffer " << b;
    EXPECT_EQ(lumotest::statusOf(1).rawBuffersHeld, 4u);
}

TEST_F(RawFiles, ShortOrMissingFileLoadsNothing) {
    // 230399 bytes cut slot 3, which would end at byte 230400, while slot 2 stays whole. The load
    // of buffers 2 to 3 still fails as a whole and leaves buffer 2 as it was.
    std::filesystem::resize_file(path, 320 * 240 * 3 - 1);
    const auto before2 = pixels(2), before3 = pixels(3);
    EXPECT_EQ(pxd_loadRawBuffers(1, path.c_str(), 3, 3, nullptr, 3, 0, 0), PXERNOFILE);
    EXPECT_EQ(pxd_loadRawBuffers(1, path.c_str(), 2, 3, nullptr, 2, 0, 0), PXERNOFILE);
    EXPECT_EQ(pixels(2), before2);
    EXPECT_EQ(pixels(3), before3);
    EXPECT_EQ(pxd_loadRawBuffers(1, dir.file("none.BIN").c_str(), 1, 1, nullptr, 1, 0, 0),
              PXERNOFILE);
    ASSERT_EQ(pxd_loadRawBuffers(1, path.c_str(), 2, 2, nullptr, 2, 0, 0), 0);
    EXPECT_EQ(pixels(2), saved[1]);
}

TEST_F(RawFiles, SavedFramesCarryTheirStamps) {
    ASSERT_EQ(pxd_loadRawBuffers(1, path.c_str(), 4, 4, nullptr, 4, 0, 0), 0);
    const auto frame = pixels(4);
    // The frame saved from buffer 4 was the fourth capture of SetUp, so it carries stamp 4.
    EXPECT_EQ(lumopci::readStamp(frame.data(), 320, 240), 4u);
    // Slot 0 is refused because slots are numbered from 1.
    EXPECT_EQ(pxd_saveRawBuffers(1, path.c_str(), 1, 1, nullptr, 0, 0, 0), PXERBADPARM);
    EXPECT_EQ(pxd_saveRawBuffers(1, dir.file("no/such/dir.BIN").c_str(), 1, 1, nullptr, 1, 0, 0),
              PXERNOFILE);
}

TEST_F(RawFiles, SlotsPastTheLargestFileOffsetAreRefused) {
    // Slot n starts at byte (n - 1) x 76800, so the slots listed below overflow a 64-bit offset in
    // different ways.
    const long long frameBytes = 320 * 240;  // 75 x 2^10
    const long long slots[] = {
        (1LL << 54) + 1,             // offset 75 x 2^64: wrapped, it is slot 1
        LLONG_MAX / frameBytes + 1,  // the slot starts in range but cannot end
        LLONG_MAX / frameBytes + 2,  // starts past the largest offset
        LLONG_MAX,
    };
    const auto buffer3 = pixels(3);
    for (long long slot : slots) {
        // Every slot is refused for saves, for single loads and for range loads alike.
        EXPECT_EQ(pxd_saveRawBuffers(1, path.c_str(), 2, 2, nullptr, slot, 0, 0), PXERBADPARM)
            << slot;
        EXPECT_EQ(pxd_loadRawBuffers(1, path.c_str(), 3, 3, nullptr, slot, 0, 0), PXERBADPARM)
            << slot;
        EXPECT_EQ(pxd_loadRawBuffers(1, path.c_str(), 3, 4, nullptr, slot, 0, 0), PXERBADPARM)
            << slot;
    }
    EXPECT_EQ(pixels(3), buffer3) << "no load touched the buffer";
    // The file size stays the same, so no refused save grew the file.
    EXPECT_EQ(std::filesystem::file_size(path), 4u * frameBytes);
    ASSERT_EQ(pxd_loadRawBuffers(1, path.c_str(), 1, 1, nullptr, 1, 0, 0), 0);
    EXPECT_EQ(pixels(1), saved[0]) << "slot 1 kept its frame";
}

TEST(RawFileSave, WholeMemoryIsWrittenWithoutHoldingEveryFrame) {
    ScratchDir dir;
    const std::string path = dir.file("all.BIN");
    // 256 MiB / (1280 x 1024) = 204.8, so there are 204 buffers.
    OpenLibrary lib(" -IM 256 -DM 1");
    const int buffers = pxd_imageZdim();
    ASSERT_EQ(buffers, 204);
    // The ring covers all of memory, and the wait lasts until every buffer has been captured once,
    // so every slot saved below holds a frame.
    ASSERT_EQ(pxd_goLiveSeqTrig(1, 1, buffers, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0,
                                0, 0, 0, 0, 0, 0),
              0);
    ASSERT_TRUE(lumotest::waitFor(
        [&] { return lumotest::statusOf(1).captureCount >= static_cast<uint32_t>(buffers); }));
    ASSERT_EQ(pxd_goUnLive(1), 0);
    // The peak is reset just before the save, so the difference measures the save alone.
    lumotest::resetPeakResident();
    const long before = lumotest::peakResidentMiB();
    ASSERT_EQ(pxd_saveRawBuffers(1, path.c_str(), 1, buffers, nullptr, 1, 0, 0), 0);
    // 204 frames are 255 MiB; a few of them at a time is all a save needs.
    if (lumotest::kResidentFiguresHold) {
        // The memory check is skipped in sanitizer builds, where the resident figures mean
        // nothing.
        EXPECT_LT(lumotest::peakResidentMiB() - before, 100);
    }
    const size_t frameBytes = 1280 * 1024;
    ASSERT_EQ(std::filesystem::file_size(path), buffers * frameBytes);
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> slot(frameBytes);
    for (int b = 1; b <= buffers; ++b) {
        // The file holds the slots in buffer order, so slot b must match buffer b byte for byte.
        file.read(reinterpret_cast<char *>(slot.data()), static_cast<long>(frameBytes));
        ASSERT_EQ(slot, pixels(b)) << "slot " << b;
    }
}

}  // namespace

namespace {

// The two counters come from the simulation: frames it has made, and frames it has read ahead.
struct FrameCounts {
    uint64_t made = 0, readAhead = 0;
};

FrameCounts frameCounts() {
    FrameCounts c;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        c.made = sim.framesMade();
        c.readAhead = sim.framesReadAhead();
        return 0;
    });
    return c;
}

// Readers going through the memory in order find the next frame made ahead
// of them, and no frame is made twice; while capturing, nothing is read
// ahead (the buffers ahead are still to be written).
TEST(ReadAhead, SavesAndPlaybacksGetTheirNextFrameMadeOnce) {
    ScratchDir dir;
    OpenLibrary lib;
    ASSERT_EQ(pxd_setVideoSize(320, 320, 0, 240, 240, 0, 1), 0);
    constexpr int kBuffers = 12;
    for (int b = 1; b <= kBuffers; ++b)
        ASSERT_EQ(pxd_goSnap(1, b), 0);
    const FrameCounts start = frameCounts();
    const std::string path = dir.file("each.BIN");
    for (int b = 1; b <= kBuffers; ++b)
        ASSERT_EQ(pxd_saveRawBuffers(1, path.c_str(), b, b, nullptr, b, 0, 0), 0);
    // Read-ahead happens in the background, so the test waits for the counter to rise. Even so,
    // exactly 12 frames are made, one for each buffer.
    ASSERT_TRUE(lumotest::waitFor([&] { return frameCounts().readAhead > start.readAhead; }));
    EXPECT_EQ(frameCounts().made - start.made, uint64_t{kBuffers});

    // A playback backwards by two, after the cache was filled by the save:
    // every frame is found, none made again.
    std::vector<unsigned char> bgr(160 * 120 * 3);
    pxd_dib dib{bgr.data(), 160, 120, 160 * 3};
    auto render = [&](int b) {
        return pxd_renderStretchDIBits(1, b, 0, 0, -1, -1, 0, &dib, 0, 0, 160, 120, 0);
    };
    // The backward playback renders buffers 12, 10, ... 2 at 160 x 120, and every one of them is
    // found, so the count of frames made stays the same.
    for (int b = kBuffers; b >= 1; b -= 2)
        ASSERT_EQ(render(b), 0);
    EXPECT_EQ(frameCounts().made - start.made, uint64_t{kBuffers});

    // During live view the newest buffers are rendered one after another.
    ASSERT_EQ(pxd_goLiveSeqTrig(1, 1, kBuffers, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1,
                                0, 0, 0, 0, 0, 0, 0),
              0);
    // The read-ahead count is taken after the live capture has started, so six renders during live
    // view must leave it unchanged.
    const uint64_t aheadBeforeLive = frameCounts().readAhead;
    for (int b = 1; b <= 6; ++b)
        ASSERT_EQ(render(b), 0);
    EXPECT_EQ(frameCounts().readAhead, aheadBeforeLive);
    ASSERT_EQ(pxd_goUnLive(1), 0);
}

}  // namespace
