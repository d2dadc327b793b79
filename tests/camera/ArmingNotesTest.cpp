// An arming noted in the segment table and found again after the console
// died before the trigger: only buffers known to hold frames of that capture
// are offered, in capture order, numbered 1..n with no trigger frame.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "camera/ArmingNotes.h"
#include "camera/FrameNumbering.h"
#include "camera/SegmentFile.h"

using camera::SegmentRecord;

namespace {

// Segment 2 of a camera with segments of 100 buffers: buffers 101..200.
SegmentRecord SecondSegment() {
    SegmentRecord s;
    s.FirstBuffer = 101;
    s.LastBuffer = 200;
    s.TriggerBuffer = 150;
    s.Recorded = 2;  // an earlier recording, saved
    s.FirstFrame = -49;
    s.LastFrame = 50;
    return s;
}

struct RingCase {
    const char *name;
    bool running;         // the capture was seen delivering a frame
    std::int64_t filled;  // buffers the console counted before it died
    std::int32_t newest;  // the board's last captured buffer found again
    bool offered;
    std::int32_t oldest;  // buffer of frame 1
    std::int32_t frames;
};

class UntriggeredRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(UntriggeredRing, OffersOnlyFramesOfTheCaptureInCaptureOrder) {
    const RingCase &c = GetParam();
    SegmentRecord s = SecondSegment();
    camera::NoteArming(s);
    if (c.running) {
        camera::NoteCaptureRunning(s);
        camera::NoteBuffersFilled(s, c.filled);
    }
    // Through the table, as a restarted console reads it.
    std::vector<camera::CameraSegmentTable> tables(1);
    tables[0].Segments.resize(1);
    ASSERT_TRUE(
        camera::SegmentTableFromBytes(camera::SegmentTableBytes({{1, 500, 1000, {s}}}), tables));
    SegmentRecord found = tables[0].Segments[0];
    EXPECT_FALSE(found.NotTriggered);

    ASSERT_EQ(camera::TakeUntriggeredRing(found, c.newest), c.offered);
    if (!c.offered) {
        EXPECT_EQ(found.Recorded, 0);
        return;
    }
    EXPECT_TRUE(found.NotTriggered);
    EXPECT_EQ(found.Recorded, 1);
    EXPECT_EQ(found.FirstFrame, 1);
    EXPECT_EQ(found.LastFrame, c.frames);
    EXPECT_EQ(found.MarkIn, 1);
    EXPECT_EQ(found.MarkOut, c.frames);
    EXPECT_EQ(found.OldestBuffer, c.oldest);
    EXPECT_EQ(found.NewestBuffer, c.newest);
    // Consecutive buffers of the ring, the newest last.
    for (std::int32_t f = 1; f <= c.frames; ++f) {
        std::int32_t expected = c.oldest + f - 1;
        if (expected > 200)
            expected -= 100;
        ASSERT_EQ(camera::BufferForFrame(found, f), expected) << "frame " << f;
    }
    EXPECT_EQ(camera::BufferForFrame(found, c.frames), c.newest);
    EXPECT_EQ(camera::FrameForBuffer(found, c.newest), c.frames);
    // The table keeps it a recording that was not triggered, and it fits.
    ASSERT_TRUE(camera::SegmentTableFromBytes(camera::SegmentTableBytes({{1, 500, 1000, {found}}}),
                                              tables));
    EXPECT_EQ(tables[0].Segments[0], found);
    EXPECT_EQ(camera::SegmentTableMisfit(tables[0], {"Left", 1, 200}), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntriggeredRing,
    ::testing::Values(RingCase{"NeverSeenRunning", false, 0, 160, false, 0, 0},
                      RingCase{"RunningNotYetWrapped", true, 1, 160, true, 101, 60},
                      RingCase{"OnlyItsFirstFrame", true, 1, 101, true, 101, 1},
                      RingCase{"KnownFull", true, 100, 160, true, 161, 100},
                      RingCase{"KnownFullEndingOnTheLastBuffer", true, 250, 200, true, 101, 100},
                      // Counted 70 filled, newest now 130: the ring wrapped since.
                      RingCase{"WrappedAfterTheLastCount", true, 70, 130, true, 131, 100},
                      RingCase{"NewestInAnotherSegment", true, 100, 40, false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Stop, or a head lost while armed, leaves nothing to recover.
TEST(ArmingNotes, AnArmingThatEndedLeavesTheSegmentEmpty) {
    SegmentRecord s = SecondSegment();
    camera::NoteArming(s);
    camera::NoteCaptureRunning(s);
    camera::NoteBuffersFilled(s, 100);
    camera::NoteArmingEnded(s);
    EXPECT_FALSE(camera::HoldsUntriggeredCapture(s));
    EXPECT_FALSE(camera::TakeUntriggeredRing(s, 160));
    EXPECT_EQ(s.Recorded, 0);
}

}  // namespace
