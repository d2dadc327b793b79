/*
 * Checks SegmentTableMisfit, which compares a stored segment table with a connected camera's
 * position and buffer count, given as a SegmentTableFit. It returns the first reason the table
 * does not fit, or an empty string if it fits. Each misfit case starts from GoodTable, spoils one
 * field of the table or the fit, and expects one exact reason. LoadCheckedSegmentTable reads the
 * file and checks every camera before changing any, and it puts the file path and the camera in
 * front of a refusal.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <limits>

#include "camera/SegmentFile.h"

using camera::CameraSegmentTable;
using camera::SegmentRecord;
using camera::SegmentTableFit;

namespace {

// This is the largest buffer number, used to push buffer arithmetic to the edge of 32 bits.
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A camera in position 2 whose 1000 buffers are divided into four segments
// of 250, as the console leaves them: a recording centred on its trigger, a
// segment armed and stopped before a trigger, a saved recording triggered
// at its start, and a segment never recorded into.
CameraSegmentTable GoodTable() {
    CameraSegmentTable t;
    t.Position = 2;
    t.FrameRate = 500;
    t.Shutter = 1000;
    // By default segment i spans buffers i*250+1 to (i+1)*250 with its trigger at its second
    // buffer, and the last segment keeps this layout.
    t.Segments.resize(4);
    for (int i = 0; i < 4; ++i) {
        t.Segments[i].FirstBuffer = i * 250 + 1;
        t.Segments[i].LastBuffer = (i + 1) * 250;
        t.Segments[i].TriggerBuffer = i * 250 + 2;
    }
    // Frames map to buffers as TriggerBuffer + frame, wrapping within the segment. Frame 0 is at
    // 75 and frame 125 at 200, the newest. Frame -124 falls at -49, which one turn of 250 brings
    // to 201, the oldest.
    SegmentRecord &centred = t.Segments[0];
    centred.Recorded = 1;
    centred.TriggerDelay = 125;
    centred.NewestBuffer = 200;
    centred.TriggerBuffer = 75;
    centred.OldestBuffer = 201;
    centred.FirstFrame = -124;
    centred.LastFrame = 125;
    // This segment is unrecorded, so its trigger of -999 is accepted here, while the same value in
    // the recorded segment 1 is refused below.
    t.Segments[1].TriggerBuffer = -999;
    // Frames 0 to 249 start at buffer 601 and run to 850, which wraps back to 600, the newest.
    SegmentRecord &start = t.Segments[2];
    start.Recorded = 2;
    start.TriggerDelay = 249 + 501;
    start.NewestBuffer = 600;
    start.TriggerBuffer = 601;
    start.OldestBuffer = 601;
    start.FirstFrame = 0;
    start.LastFrame = 249;
    // Every segment gets marks equal to its frame range, including the segments that hold no
    // recording.
    for (SegmentRecord &s : t.Segments) {
        s.MarkIn = s.FirstFrame;
        s.MarkOut = s.LastFrame;
    }
    return t;
}

// This is the name, position and buffer count of the camera that the good table fits.
const SegmentTableFit kFit{"Cam A", 2, 1000};

// A refused case holds a label, the change made to a good table or fit, and the exact reason
// expected.
struct Misfit {
    const char *what;
    std::function<void(CameraSegmentTable &, SegmentTableFit &)> spoil;
    const char *reason;
};

// The cases cover the position and a frame rate of 1 to 1000000. The shutter must run from
// 1/FrameRate to 1/1000000, which is 500 to 1000000 at 500 frames a second. They also cover the
// segment count against the buffers, the order and bounds of segments, the recorded state, and the
// buffers and frames of each recording. Reasons number segments from 1.
const Misfit kMisfits[] = {
    {"other position", [](auto &t, auto &) { t.Position = 3; },
     "it was stored for the camera in position 3"},
    {"no frame rate", [](auto &t, auto &) { t.FrameRate = 0; },
     "its frame rate 0 is outside 1 to 1000000"},
    {"negative frame rate", [](auto &t, auto &) { t.FrameRate = -500; },
     "its frame rate -500 is outside 1 to 1000000"},
    {"exposure longer than a frame", [](auto &t, auto &) { t.Shutter = 100; },
     "its shutter 1/100 is outside 1/500 to 1/1000000"},
    {"exposure below a microsecond", [](auto &t, auto &) { t.Shutter = 2000000; },
     "its shutter 1/2000000 is outside 1/500 to 1/1000000"},
    {"no segments", [](auto &t, auto &) { t.Segments.clear(); },
     "the camera has no memory segments"},
    {"no buffers", [](auto &, auto &f) { f.BufferCount = 0; },
     "the camera's memory holds no frame buffers"},
    {"more segments than buffers", [](auto &, auto &f) { f.BufferCount = 3; },
     "the camera's 3 buffers cannot hold 4 segments"},
    {"segment ending before its start", [](auto &t, auto &) { t.Segments[1].LastBuffer = 200; },
     "segment 2 ends at buffer 200, before its first buffer 251"},
    {"buffer 0", [](auto &t, auto &) { t.Segments[0].FirstBuffer = 0; },
     "segment 1 spans buffers 0 to 250, outside the camera's buffers 1 to 1000"},
    {"past the memory", [](auto &t, auto &) { t.Segments[3].LastBuffer = 1200; },
     "segment 4 spans buffers 751 to 1200, outside the camera's buffers 1 to 1000"},
    {"largest buffer number", [](auto &t, auto &) { t.Segments[3].LastBuffer = kInt32Max; },
     "segment 4 spans buffers 751 to 2147483647, outside the camera's buffers 1 to 1000"},
    {"overlapping segments", [](auto &t, auto &) { t.Segments[1].FirstBuffer = 250; },
     "segment 2 starts at buffer 250, not after the end of segment 1 at buffer 250"},
    {"segments out of order", [](auto &t, auto &) { std::swap(t.Segments[2], t.Segments[3]); },
     "segment 4 starts at buffer 501, not after the end of segment 3 at buffer 1000"},
    {"unknown recorded state", [](auto &t, auto &) { t.Segments[1].Recorded = 3; },
     "segment 2 has the unknown recorded state 3"},
    {"trigger in the next segment", [](auto &t, auto &) { t.Segments[0].TriggerBuffer = 251; },
     "segment 1 has its trigger buffer 251 outside its buffers 1 to 250"},
    {"recording still armed", [](auto &t, auto &) { t.Segments[0].TriggerBuffer = -999; },
     "segment 1 has its trigger buffer -999 outside its buffers 1 to 250"},
    {"oldest buffer outside", [](auto &t, auto &) { t.Segments[2].OldestBuffer = 0; },
     "segment 3 has its oldest buffer 0 outside its buffers 501 to 750"},
    {"newest buffer outside", [](auto &t, auto &) { t.Segments[2].NewestBuffer = 751; },
     "segment 3 has its newest buffer 751 outside its buffers 501 to 750"},
    {"frames reversed",
     [](auto &t, auto &) {
         t.Segments[0].FirstFrame = 10;
         t.Segments[0].LastFrame = 5;
     },
     "segment 1 has its first frame 10 after its last frame 5"},
    {"more frames than buffers", [](auto &t, auto &) { t.Segments[0].FirstFrame = -200; },
     "segment 1 holds frames -200 to 125, more than its 250 buffers"},
    {"frames far before the trigger",
     [](auto &t, auto &) {
         // These are only 101 frames, which would fit, but from trigger 75 they fall at buffers
         // -325 to -225, more than one turn before buffer 1.
         t.Segments[0].FirstFrame = -400;
         t.Segments[0].LastFrame = -300;
     },
     "segment 1 puts frames -400 to -300 at buffers -325 to -225, beyond one turn of its "
     "buffers 1 to 250"},
    {"frames far after the trigger",
     [](auto &t, auto &) {
         // 201 frames fit in 250 buffers, yet from trigger 601 they run to buffer 1001, more than
         // one turn past 750.
         t.Segments[2].FirstFrame = 200;
         t.Segments[2].LastFrame = 400;
     },
     "segment 3 puts frames 200 to 400 at buffers 801 to 1001, beyond one turn of its buffers "
     "501 to 750"},
    {"trigger buffer plus frame beyond 32 bits",
     [](auto &t, auto &f) {
         // This is a single segment that reaches the int32 limit, so kMax-5 + 10 = 2147483652 does
         // not fit in int32. The expected reason shows the true sum, so the check must add without
         // wrapping.
         f.BufferCount = kInt32Max;
         t.Segments.resize(1);
         SegmentRecord &s = t.Segments[0];
         s.FirstBuffer = 1;
         s.LastBuffer = kInt32Max;
         s.Recorded = 1;
         s.TriggerBuffer = s.OldestBuffer = s.NewestBuffer = kInt32Max - 5;
         s.FirstFrame = 0;
         s.LastFrame = 10;
     },
     "segment 1 puts frames 0 to 10 at buffers 2147483642 to 2147483652, beyond one turn of its "
     "buffers 1 to 2147483647"},
};

class SegmentTableFitTest : public ::testing::TestWithParam<Misfit> {};

// Each case gets its own copies of the table and the fit, so no spoil carries over into another
// case.
TEST_P(SegmentTableFitTest, IsRefusedWithItsReason) {
    CameraSegmentTable table = GoodTable();
    SegmentTableFit fit = kFit;
    GetParam().spoil(table, fit);
    EXPECT_EQ(camera::SegmentTableMisfit(table, fit).toStdString(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(BadTables, SegmentTableFitTest, ::testing::ValuesIn(kMisfits),
                         [](const auto &info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so the label keeps its letters and digits, and "other
                             // position" becomes "otherposition".
                             std::string name;
                             for (const char *c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST(SegmentTableFit, TablesAsTheConsoleLeavesThemFit) {
    EXPECT_EQ(camera::SegmentTableMisfit(GoodTable(), kFit), QString());
    // One segment of all buffers, its recording triggered at the end, in a
    // memory as large as buffer numbers go.
    CameraSegmentTable whole;
    // Frame rate and shutter are both 1000000, the upper end of both ranges. The trigger is at
    // buffer 7 with frames -(kMax-1)..0, so frame 0 is the newest at 7. The oldest frame lands at
    // 8-kMax, which one turn brings to 8.
    whole.Position = 1;
    whole.FrameRate = whole.Shutter = 1000000;
    SegmentRecord s;
    s.FirstBuffer = 1;
    s.LastBuffer = kInt32Max;
    s.Recorded = 1;
    s.NewestBuffer = s.TriggerBuffer = 7;
    s.OldestBuffer = 8;
    s.FirstFrame = -(kInt32Max - 1);
    s.LastFrame = 0;
    whole.Segments = {s};
    EXPECT_EQ(camera::SegmentTableMisfit(whole, {"Cam B", 1, kInt32Max}), QString());
}

// The file is read for the cameras connected now: two, the second of which
// no longer has the memory its table was stored for.
class CheckedLoadTest : public ::testing::Test {
  protected:
    // The file holds tables for positions 1 and 2. The current tables start at position 7 with
    // four segments each, so a load is visible and the number of segments read matches the file.
    void SetUp() override {
        stored = {GoodTable(), GoodTable()};
        stored[0].Position = 1;
        path = dir.filePath("Segments.bin");
        ASSERT_TRUE(camera::SaveSegmentTable(path, stored));
        current.resize(2);
        for (CameraSegmentTable &t : current) {
            t.Position = 7;
            t.Segments.resize(4);
        }
    }
    QTemporaryDir dir;
    QString path;
    std::vector<CameraSegmentTable> stored, current;
};

TEST_F(CheckedLoadTest, ATableThatFitsIsTakenWhole) {
    QString error;
    // Both fits match, so every field of both stored tables replaces the current ones.
    ASSERT_TRUE(camera::LoadCheckedSegmentTable(path, current,
                                                {{"Left", 1, 1000}, {"Right", 2, 1000}}, &error))
        << error.toStdString();
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(current[c].Position, stored[c].Position);
        EXPECT_EQ(current[c].FrameRate, 500);
        EXPECT_EQ(current[c].Shutter, 1000);
        EXPECT_EQ(current[c].Segments, stored[c].Segments);
    }
}

TEST_F(CheckedLoadTest, AMisfitNamesItsCameraAndChangesNoCamera) {
    const std::vector<CameraSegmentTable> before = current;
    QString error;
    // Right's 900 buffers cannot hold segment 4, which spans 751 to 1000. Left fits, but it is
    // left unchanged as well.
    EXPECT_FALSE(camera::LoadCheckedSegmentTable(path, current,
                                                 {{"Left", 1, 1000}, {"Right", 2, 900}}, &error));
    EXPECT_EQ(
        error.toStdString(),
        path.toStdString() +
            ": Right (position 2): the stored segment table does not fit this camera, segment 4 "
            "spans buffers 751 to 1000, outside the camera's buffers 1 to 900. Its recordings "
            "cannot be recovered.");
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(current[c].Position, 7);
        EXPECT_EQ(current[c].Segments, before[c].Segments);
    }
}

TEST_F(CheckedLoadTest, MissingAndShortFilesFailAsBefore) {
    QString error;
    const std::vector<SegmentTableFit> fits = {{"Left", 1, 1000}, {"Right", 2, 1000}};
    // Asking for five segments on the second camera reads past the four in the file, so the
    // failure is the plain read error and not a misfit.
    current[1].Segments.resize(5);
    EXPECT_FALSE(camera::LoadCheckedSegmentTable(path, current, fits, &error));
    EXPECT_EQ(error, path + ": Read beyond end of file");
    // A missing file gives its own reason, and neither failure changes the first camera's
    // position.
    EXPECT_FALSE(camera::LoadCheckedSegmentTable(dir.filePath("none.bin"), current, fits, &error));
    EXPECT_EQ(error, dir.filePath("none.bin") + ": File not found");
    EXPECT_EQ(current[0].Position, 7);
}

}  // namespace
