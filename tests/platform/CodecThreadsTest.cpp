// Which of FFmpeg's threads each encoder and decoder of the video layer
// uses, and FFV1's slice counts.
#include <gtest/gtest.h>

#include "platform/CodecThreads.h"

using namespace platform;

namespace {

TEST(CodecThreads, EachEncoderGetsTheThreadsItsCodecHas) {
    const struct {
        const char *encoder;
        int cores;
        ThreadKind kind;
        // level is expected as -99 in every row without FFV1 slices; only the sliced FFV1 rows
        // expect level 3.
        int threads, slices, level;
    } cases[] = {
        {"ffv1", 2, ThreadKind::Slices, 2, 4, 3},
        {"ffv1", 4, ThreadKind::Slices, 4, 9, 3},
        {"ffv1", 8, ThreadKind::Slices, 8, 16, 3},
        {"mjpeg", 2, ThreadKind::Frames, 2, 0, -99},
        {"mpeg4", 2, ThreadKind::Slices, 2, 0, -99},
        {"libx264", 6, ThreadKind::Own, 6, 0, -99},
        {"huffyuv", 2, ThreadKind::None, 1, 0, -99},
        {nullptr, 2, ThreadKind::None, 1, 0, -99},  // uncompressed frames
        {"ffv1", 1, ThreadKind::None, 1, 0, -99},   // one core: nothing to share
        {"mjpeg", 1, ThreadKind::None, 1, 0, -99},
    };
    for (const auto &c : cases) {
        // With 2, 4 and 8 cores, FFV1 gets one thread per core and 4, 9 and 16 slices; with one
        // core every encoder gets None and a single thread.
        const CodecThreading t = EncoderThreading(c.encoder, c.cores);
        const std::string label =
            std::string(c.encoder ? c.encoder : "none") + " on " + std::to_string(c.cores);
        EXPECT_EQ(t.kind, c.kind) << label;
        EXPECT_EQ(t.threads, c.threads) << label;
        EXPECT_EQ(t.slices, c.slices) << label;
        EXPECT_EQ(t.level, c.level) << label;
    }
}

TEST(CodecThreads, Ffv1SliceCountsAreGridsItAccepts) {
    const struct {
        int wanted, count;
    } cases[] = {{1, 4}, {4, 4}, {5, 6}, {7, 9}, {10, 12}, {13, 15}, {17, 20}, {21, 24}, {26, 28}};
    for (const auto &c : cases)
        EXPECT_EQ(Ffv1SliceCount(c.wanted), c.count) << c.wanted;
}

TEST(CodecThreads, DecodersPreferFrameThreadsThenSlices) {
    // With both kinds of threading available, frames win; slices alone give Slices; neither gives
    // None with one thread; and a single core gives None even with both.
    EXPECT_EQ(DecoderThreading(true, true, 2).kind, ThreadKind::Frames);   // H.264
    EXPECT_EQ(DecoderThreading(false, true, 2).kind, ThreadKind::Slices);  // FFV1
    EXPECT_EQ(DecoderThreading(false, false, 2).kind, ThreadKind::None);   // Motion JPEG
    EXPECT_EQ(DecoderThreading(true, true, 2).threads, 2);
    EXPECT_EQ(DecoderThreading(false, false, 2).threads, 1);
    EXPECT_EQ(DecoderThreading(true, true, 1).kind, ThreadKind::None);
    EXPECT_GE(MachineCores(), 1);
}

}  // namespace
