// The arithmetic of arming and recording, case by case.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "acquisition/ArmArithmetic.h"
#include "acquisition/DiskSpace.h"
#include "camera/FrameNumbering.h"
#include "camera/Segments.h"

using namespace acquisition;

namespace {

// Holds the ring size n, a custom count and the expected count d of frames after the trigger. From
// the cases: Start gives n - 1 (1000 → 999), Center n / 2 rounded down (1001 → 500), End 0, and
// Custom its own value held to 0..n - 1 (1000 → 999, -5 → 0).
struct PostTriggerCase {
    TriggerPosition position;
    int n, custom, d;
};

class PostTrigger : public ::testing::TestWithParam<PostTriggerCase> {};

TEST_P(PostTrigger, CountFollowsTheTriggerPosition) {
    const PostTriggerCase &c = GetParam();
    EXPECT_EQ(PostTriggerCount(static_cast<int>(c.position), c.n, c.custom), c.d);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PostTrigger,
    ::testing::Values(PostTriggerCase{TriggerPosition::Start, 1000, 0, 999},
                      PostTriggerCase{TriggerPosition::Center, 1000, 0, 500},
                      PostTriggerCase{TriggerPosition::End, 1000, 0, 0},
                      PostTriggerCase{TriggerPosition::Custom, 1000, 123, 123},
                      PostTriggerCase{TriggerPosition::Start, 1001, 0, 1000},
                      PostTriggerCase{TriggerPosition::Center, 1001, 0, 500},
                      PostTriggerCase{TriggerPosition::End, 1001, 0, 0},
                      PostTriggerCase{TriggerPosition::Custom, 1001, 7, 7},
                      // A custom count outside the ring keeps the trigger frame in it.
                      PostTriggerCase{TriggerPosition::Custom, 1000, 1000, 999},
                      PostTriggerCase{TriggerPosition::Custom, 1000, -5, 0}));

// Holds the segment's first and last buffer, the post-trigger count d and the newest buffer at the
// stop, with the expected numbering delay and the record fields derived from them.
struct RecordCase {
    const char *name;
    int first, last, d, newest;
    int triggerDelay, triggerBuffer, oldest, firstFrame, lastFrame;
};

class Recording : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Recording, RingIsNumberedAroundTheTrigger) {
    const RecordCase &c = GetParam();
    EXPECT_EQ(NumberingDelay(c.d, c.first), c.triggerDelay);
    // Traced for CenterOf1000: the trigger buffer is 740 - 500 = 240, the oldest is the one after
    // the newest, 741, and the frames run from 500 - 999 = -499 to 500. In
    // Segment2WrapsBelowItsFirst, 600 - 250 = 350 falls below the first buffer 501, so the
    // 500-buffer ring is added: 850.
    const RecordInfo r = ComputeRecordInfo(c.newest, c.first, c.last, c.d);
    EXPECT_EQ(r.NewestBuffer, c.newest);
    EXPECT_EQ(r.TriggerBuffer, c.triggerBuffer);
    EXPECT_EQ(r.OldestBuffer, c.oldest);
    EXPECT_EQ(r.FirstFrame, c.firstFrame);
    EXPECT_EQ(r.LastFrame, c.lastFrame);

    // Stored, every frame of the recording is in its own buffer of the
    // segment: oldest for the first frame, newest for the last.
    camera::SegmentRecord seg;
    seg.FirstBuffer = c.first;
    seg.LastBuffer = c.last;
    StoreRecordInfo(seg, r);
    EXPECT_EQ(seg.Recorded, 1);
    EXPECT_EQ(seg.MarkIn, c.firstFrame);
    EXPECT_EQ(seg.MarkOut, c.lastFrame);
    EXPECT_EQ(camera::BufferForFrame(seg, c.firstFrame), c.oldest);
    EXPECT_EQ(camera::BufferForFrame(seg, c.lastFrame), c.newest);
    // Frame 0 is the trigger frame, so it must map back to the trigger buffer.
    EXPECT_EQ(camera::BufferForFrame(seg, 0), c.triggerBuffer);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, Recording,
    ::testing::Values(RecordCase{"CenterOf1000", 1, 1000, 500, 740, 500, 240, 741, -499, 500},
                      RecordCase{"StartOf1000", 1, 1000, 999, 1000, 999, 1, 1, 0, 999},
                      RecordCase{"EndOf1000", 1, 1000, 0, 17, 0, 17, 18, -999, 0},
                      RecordCase{"CenterOf1001", 1, 1001, 500, 600, 500, 100, 601, -500, 500},
                      RecordCase{"Segment2Of500", 501, 1000, 250, 900, 751, 650, 901, -249, 250},
                      RecordCase{"Segment2WrapsBelowItsFirst", 501, 1000, 250, 600, 751, 850, 601,
                                 -249, 250}),
    [](const auto &info) { return std::string(info.param.name); });

// A software trigger whose stop came later than a whole ring after the
// press: the 60-frame segment 101..160 holds frames 10..69, the trigger
// frame is gone, every frame still has its own buffer, and the trigger
// buffer stays in the segment, as a stored segment table must have it.
TEST(Recording, AStopPastTheRingKeepsEveryLaterFrameInItsBuffer) {
    // The segment has 60 buffers but d is 69, so only frames 69 - 59 = 10 through 69 remain. 130 -
    // 69 = 61 lies outside 101..160, so it is brought into the ring as 61 + 60 = 121.
    const RecordInfo r = ComputeRecordInfo(130, 101, 160, 69);
    EXPECT_EQ(r.FirstFrame, 10);
    EXPECT_EQ(r.LastFrame, 69);
    EXPECT_EQ(r.OldestBuffer, 131);
    EXPECT_EQ(r.TriggerBuffer, 121);
    camera::SegmentRecord seg;
    seg.FirstBuffer = 101;
    seg.LastBuffer = 160;
    StoreRecordInfo(seg, r);
    // Frame 39 sits in the last buffer, 160, and frame 40 wraps to the first, 101.
    const std::pair<int, int> frameBuffers[] = {{10, 131}, {39, 160}, {40, 101}, {69, 130}};
    for (const auto &[frame, buffer] : frameBuffers)
        EXPECT_EQ(camera::BufferForFrame(seg, frame), buffer) << "frame " << frame;
    // Mapping each frame to its buffer and back must give the same frame again, across all 60.
    for (int f = r.FirstFrame; f <= r.LastFrame; ++f)
        ASSERT_EQ(camera::FrameForBuffer(seg, camera::BufferForFrame(seg, f)), f);
}

TEST(PreTriggerTime, IsTheRingBeforeTheTriggerAtTheFrameRateAndAtLeastOne) {
    struct Case {
        int n, d;
        double rate;
        int ms;
    };
    // The expected time is (n - d) frames at the given rate in milliseconds, rounded half to even
    // and never below 1. For example, 500 frames at 2000 fps give 250 ms, one frame of 0.5 ms
    // gives 1, and a rate of 0 gives 1.
    for (const Case &c : {Case{1000, 500, 2000, 250}, Case{1000, 999, 2000, 1},
                          Case{1000, 0, 500, 2000}, Case{3, 0, 2000, 2},  // 1.5 ms: half to even
                          Case{5, 0, 2000, 2},                            // 2.5 ms: half to even
                          Case{100, 0, 0, 1}})
        EXPECT_EQ(PreTriggerTimeMs(c.n, c.d, c.rate), c.ms) << c.n << " " << c.d << " " << c.rate;
}

TEST(SoftTrigger, RestsThroughAllButTheLastFramesOfTheWait) {
    struct Case {
        int framesLeft;
        double rate;
        int us;
    };
    // The expected rest is (framesLeft - 2) frame periods less 2000 µs, held to 0..10000, and 0 at
    // rate 0. For example, 5 frames at 500 fps give 3 × 2000 - 2000 = 4000.
    for (const Case &c : {Case{30, 500, 10000},      // 56 ms to sleep: at most 10 ms at a time
                          Case{5, 500, 4000},        // 3 frames of 2 ms, woken 2 ms early
                          Case{3, 500, 0},           // 2 ms: the margin takes it all
                          Case{2, 500, 0},           // the last two frames are spun
                          Case{1000, 100000, 7980},  // 998 frames of 10 us
                          Case{100, 0, 0}})
        EXPECT_EQ(SoftTriggerRestUs(c.framesLeft, c.rate), c.us) << c.framesLeft << " " << c.rate;
}

TEST(SoftTrigger, StopBufferWrapsIntoTheRing) {
    // 990 + 20 = 1010 runs past buffer 1000, so the ring size given as the third argument is taken
    // off: 1010 - 1000 = 10, or 1010 - 500 = 510 for a 500-buffer ring.
    EXPECT_EQ(SoftTriggerStopBuffer(990, 20, 1000, 1000), 10);
    EXPECT_EQ(SoftTriggerStopBuffer(100, 20, 1000, 1000), 120);
    EXPECT_EQ(SoftTriggerStopBuffer(990, 20, 500, 1000), 510);  // segment 2
    // Progress through the ring counts across its end.
    EXPECT_EQ(BuffersAdvanced(990, 10, 1, 1000), 20);
    EXPECT_EQ(BuffersAdvanced(990, 990, 1, 1000), 0);
    EXPECT_EQ(BuffersAdvanced(995, 505, 501, 1000), 10);
}

TEST(UnitMasks, AddressEveryListedBoard) {
    // Each board b sets bit b - 1. Boards 1 and 3 set bits 0 and 2, giving 1 + 4 = 5, and an empty
    // list gives 0.
    EXPECT_EQ(AllCamerasUnitMask({1}), 1);
    EXPECT_EQ(AllCamerasUnitMask({1, 2}), 3);
    EXPECT_EQ(AllCamerasUnitMask({1, 2, 3, 4}), 15);
    EXPECT_EQ(AllCamerasUnitMask({1, 3}), 5);  // not boards 1 and 2
    EXPECT_EQ(AllCamerasUnitMask({}), 0);
}

TEST(MasterCamera, IsTheFirstMasterRowElseSlotZero) {
    // The result is the slot of the first row marked Master, 2 here and not 3; with no Master row
    // it is slot 0.
    EXPECT_EQ(MasterSlot({{0, "Slave"}, {2, "Master"}, {3, "Master"}}), 2);
    EXPECT_EQ(MasterSlot({{1, "Slave"}, {2, "Slave"}}), 0);
}

TEST(CrossHair, CrossesTheCentreOfThePicture) {
    const CrossHair c = CrossHairLines(1280, 1024);
    EXPECT_EQ(c.vertical, QLine(640, 0, 640, 1024));
    EXPECT_EQ(c.horizontal, QLine(0, 512, 1280, 512));
    // The centre comes from integer halving: 417 / 2 = 208 and 3 / 2 = 1.
    const CrossHair odd = CrossHairLines(417, 3);
    EXPECT_EQ(odd.vertical.x1(), 208);
    EXPECT_EQ(odd.horizontal.y1(), 1);
}

TEST(CapturePriority, SixLevelsInOrderAndNoneOtherwise) {
    // Levels 0..5 map in order onto Qt's thread priorities; any other level gives no value.
    EXPECT_EQ(CapturePriority(0), QThread::LowestPriority);
    EXPECT_EQ(CapturePriority(1), QThread::LowPriority);
    EXPECT_EQ(CapturePriority(2), QThread::NormalPriority);
    EXPECT_EQ(CapturePriority(3), QThread::HighPriority);
    EXPECT_EQ(CapturePriority(4), QThread::HighestPriority);
    EXPECT_EQ(CapturePriority(5), QThread::TimeCriticalPriority);
    EXPECT_FALSE(CapturePriority(6).has_value());
    EXPECT_FALSE(CapturePriority(-1).has_value());
}

TEST(RecordLog, NamesEveryFieldOfTheSegment) {
    camera::SegmentRecord seg;
    seg.TriggerDelay = 751;
    seg.TriggerBuffer = 650;
    seg.OldestBuffer = 901;
    seg.NewestBuffer = 900;
    seg.FirstFrame = -249;
    seg.LastFrame = 250;
    seg.Recorded = 1;
    // Each field gets its own line in a fixed order. OldestBuffer is printed as First Buffer,
    // NewestBuffer as Last Buffer, and Recorded as Analysed.
    EXPECT_EQ(
        RecordLogLines(2, 2, seg),
        (QStringList{"cam2 Segment 2, Trigger Delay: 751", "cam2 Segment 2, Trigger Buffer: 650",
                     "cam2 Segment 2, First Buffer: 901", "cam2 Segment 2, Last Buffer: 900",
                     "cam2 Segment 2, First Frame: -249", "cam2 Segment 2, Last Frame: 250",
                     "cam2 Segment 2, Analysed: 1"}));
    EXPECT_EQ(BufferStatusText("14:02:33", 17), "14:02:33 Buffer: 17");
}

TEST(DiskSpace, LowSpaceMessageAndFreeSpaceOfTheSaveFolder) {
    EXPECT_EQ(LowDiskSpaceText(99),
              "There is only 99 MB free on the current disk drive.\nAuto Download, recursive "
              "arming and trigger will be cancelled.");
    QTemporaryDir dir;
    const auto free = FreeMegabytes(dir.path());
    ASSERT_TRUE(free.has_value());
    EXPECT_GE(*free, 0);
    // A save folder not made yet counts with the folder above it.
    const auto notMade = FreeMegabytes(dir.filePath("Recordings/Today"));
    ASSERT_TRUE(notMade.has_value());
    // Free space can change between the two calls, so the folder not yet made only has to be
    // within 64 MB of its parent's figure.
    EXPECT_NEAR(static_cast<double>(*notMade), static_cast<double>(*free), 64.0);
}

}  // namespace
