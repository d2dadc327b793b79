// Which frames of a recording went into saved files: saves of parts add
// up, and only all of them make the segment saved; a new recording, or one
// read back from the segment table, starts with none.
#include <gtest/gtest.h>

#include <limits>

#include "camera/SavedFrames.h"
#include "camera/SegmentFile.h"
#include "camera/Segments.h"

using camera::FrameRange;
using camera::SavedFrames;
using camera::SegmentRecord;

namespace {

// These are the int32 limits, so the table can check touching and gaps at the very ends of the
// frame numbers.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A table row holds the ranges added in order and the sorted, merged ranges expected after them.
struct AddCase {
    const char *name;
    std::vector<FrameRange> added;
    std::vector<FrameRange> ranges;
};

class SavedFramesAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(SavedFramesAdd, KeepsOrderedRangesThatNeitherOverlapNorTouch) {
    SavedFrames saved;
    for (const FrameRange &r : GetParam().added)
        saved.Add(r.first, r.last);
    EXPECT_EQ(saved.Ranges(), GetParam().ranges);
}

// Touching counts as joining: 2..6 merges with -1..1 because no frame lies between them. A range
// with first after last, as 3..1, adds nothing. kMax-2 stays apart from kMax because kMax-1 was
// never added.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedFramesAdd,
    ::testing::Values(AddCase{"Empty", {{3, 1}}, {}},
                      AddCase{"Apart", {{5, 6}, {-5, -3}, {0, 1}}, {{-5, -3}, {0, 1}, {5, 6}}},
                      AddCase{"Touching", {{-1, 1}, {2, 6}, {-5, -2}}, {{-5, 6}}},
                      AddCase{"Overlapping", {{0, 4}, {2, 8}, {-3, 1}}, {{-3, 8}}},
                      AddCase{"Bridging", {{-5, -4}, {5, 6}, {0, 0}, {-4, 5}}, {{-5, 6}}},
                      AddCase{"Inside", {{-5, 6}, {0, 1}}, {{-5, 6}}},
                      AddCase{"BetweenTwo", {{0, 1}, {10, 11}, {5, 6}}, {{0, 1}, {5, 6}, {10, 11}}},
                      AddCase{"WholeNumberRange", {{kMin, -1}, {0, kMax}}, {{kMin, kMax}}},
                      AddCase{"AtTheTop",
                              {{kMax, kMax}, {kMax - 2, kMax - 2}},
                              {{kMax - 2, kMax - 2}, {kMax, kMax}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers asks whether every frame of first..last is saved, and an empty range such as 5..4 is
// always covered. Adding the single frame 2 closes the gap between -1..1 and 3..4.
TEST(SavedFrames, CoverOnlyWhatWasAddedAndClearForgetsIt) {
    SavedFrames saved;
    saved.Add(-1, 1);
    saved.Add(3, 4);
    EXPECT_TRUE(saved.Covers(-1, 1));
    EXPECT_TRUE(saved.Covers(0, 0));
    EXPECT_TRUE(saved.Covers(5, 4)) << "an empty range";
    EXPECT_FALSE(saved.Covers(-1, 4)) << "frame 2 is missing";
    EXPECT_FALSE(saved.Covers(-2, 1));
    saved.Add(2, 2);
    EXPECT_TRUE(saved.Covers(-1, 4));
    saved.Clear();
    EXPECT_FALSE(saved.Covers(0, 0));
    EXPECT_TRUE(saved.Ranges().empty());
}

// Builds a recording of frames first..last laid out from buffer 1. For -5..6, LastBuffer is 12 and
// TriggerBuffer is 6, so frame -5 sits in buffer 1 and frame 6 in buffer 12. The marks cover the
// whole range, and TakeUnsavedRecording makes it an unsaved recording with Recorded 1.
SegmentRecord recording(std::int32_t first, std::int32_t last) {
    SegmentRecord s;
    s.FirstBuffer = 1;
    s.LastBuffer = last - first + 1;
    s.TriggerBuffer = 1 - first;
    s.OldestBuffer = 1;
    s.NewestBuffer = s.LastBuffer;
    s.FirstFrame = s.MarkIn = first;
    s.LastFrame = s.MarkOut = last;
    camera::TakeUnsavedRecording(s);
    return s;
}

// The recording of -1637..1638: a save of -1..1 leaves it unsaved; the
// rest, in two more saves, completes it.
TEST(SegmentSaves, MarkTheRecordingSavedOnlyOnceEveryFrameWas) {
    SegmentRecord s = recording(-1637, 1638);
    // Recorded stays 1 until the saves together cover every frame of the recording, and then it
    // becomes 2.
    camera::NoteFramesSaved(s, -1, 1);
    EXPECT_EQ(s.Recorded, 1);
    camera::NoteFramesSaved(s, -1637, -2);
    EXPECT_EQ(s.Recorded, 1);
    camera::NoteFramesSaved(s, 2, 1637);
    EXPECT_EQ(s.Recorded, 1) << "frame 1638 is not saved";
    camera::NoteFramesSaved(s, 1638, 1638);
    EXPECT_EQ(s.Recorded, 2);
    EXPECT_EQ(s.Saved.Ranges(), (std::vector<FrameRange>{{-1637, 1638}}));
}

TEST(SegmentSaves, PassOverFramesOutsideTheRecording) {
    SegmentRecord s = recording(-5, 6);
    // Saves that lie wholly outside -5..6 add nothing. A save wider than the recording is clipped
    // to it, leaving exactly -5..6.
    camera::NoteFramesSaved(s, -100, -6);
    camera::NoteFramesSaved(s, 7, 100);
    EXPECT_EQ(s.Recorded, 1);
    EXPECT_TRUE(s.Saved.Ranges().empty());
    camera::NoteFramesSaved(s, -100, 100);
    EXPECT_EQ(s.Recorded, 2);
    EXPECT_EQ(s.Saved.Ranges(), (std::vector<FrameRange>{{-5, 6}}));
}

TEST(SegmentSaves, AnArmingThatNeverTriggeredSavesLikeAnyRecording) {
    SegmentRecord s = recording(1, 12);
    s.NotTriggered = true;
    // NotTriggered changes nothing here: a partial save keeps the recording unsaved, and
    // NoteRecordingSaved marks the whole of it saved.
    camera::NoteFramesSaved(s, 0, 6);
    EXPECT_EQ(s.Recorded, 1);
    camera::NoteRecordingSaved(s);
    EXPECT_EQ(s.Recorded, 2);
}

TEST(SegmentSaves, LeaveAnEmptySegmentEmpty) {
    SegmentRecord s;
    // A default segment has Recorded 0, and neither call turns it into a saved or an unsaved
    // recording.
    camera::NoteFramesSaved(s, 0, 0);
    camera::NoteRecordingSaved(s);
    EXPECT_EQ(s.Recorded, 0);
    EXPECT_TRUE(s.Saved.Ranges().empty());
}

// A new recording in the segment, or its end, leaves nothing of the old
// one's saves: otherwise a save of part of the new one could complete it.
TEST(SegmentSaves, StartAfreshWithEachRecording) {
    // Both calls run on a segment that has frames -5..0 saved and is marked downloaded, and each
    // must clear the saves and the downloaded flag. Only if the segment is still an unsaved
    // recording is a save of the other half checked to leave it unsaved.
    for (void (*change)(SegmentRecord &) :
         {&camera::TakeUnsavedRecording, &camera::ForgetRecording}) {
        SegmentRecord s = recording(-5, 6);
        camera::NoteFramesSaved(s, -5, 0);
        s.Downloaded = true;
        change(s);
        EXPECT_TRUE(s.Saved.Ranges().empty());
        EXPECT_FALSE(s.Downloaded);
        if (s.Recorded == 1) {
            camera::NoteFramesSaved(s, 1, 6);
            EXPECT_EQ(s.Recorded, 1);
        }
    }
}

// The segment table stores only the recorded byte: a partly saved
// recording is stored unsaved, and one read back counts nothing as saved.
TEST(SegmentSaves, TheSegmentTableNeverStoresAPartlySavedRecordingAsSaved) {
    camera::CameraSegmentTable table;
    table.Position = 1;
    table.FrameRate = 500;
    table.Shutter = 500;
    table.Segments = {recording(-5, 6)};
    camera::NoteFramesSaved(table.Segments[0], -5, 5);
    // The Recorded byte lies 16 bytes into the first segment record, which follows the camera
    // header.
    const int recordedAt = camera::kSegmentFileCameraHeaderBytes + 16;
    EXPECT_EQ(camera::SegmentTableBytes({table}).at(recordedAt), 1);
    camera::NoteFramesSaved(table.Segments[0], 6, 6);
    EXPECT_EQ(camera::SegmentTableBytes({table}).at(recordedAt), 2);

    std::vector<camera::CameraSegmentTable> read(1);
    read[0].Segments = {recording(-5, 6)};
    // Saves noted before a load must not survive it: the loaded segment takes Recorded from the
    // file and has no saved ranges.
    camera::NoteFramesSaved(read[0].Segments[0], 0, 6);
    table.Segments[0] = recording(-5, 6);
    ASSERT_TRUE(camera::SegmentTableFromBytes(camera::SegmentTableBytes({table}), read));
    EXPECT_EQ(read[0].Segments[0].Recorded, 1);
    EXPECT_TRUE(read[0].Segments[0].Saved.Ranges().empty());
}

}  // namespace
