/*
 * Checks how a camera's buffer memory is divided into segments and how segment tables are written
 * to and read from a file. SegmentsByCount, SegmentsBySeconds and DivideSegments all set
 * SegmentLength, SegmentCount and the segment records. If the length is zero or too long, they
 * show an error, fall back to one segment of the whole memory and write that fallback into the
 * shared registry. The file tests fix the byte layout: a 12-byte header per camera and a 33-byte
 * record per segment.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "camera/SegmentFile.h"
#include "camera/Segments.h"
#include "state/Settings.h"

using camera::SegmentMemory;
using camera::SegmentRecord;

namespace {

const QString kNotEnough =
    "Cam A. Not enough memory to create any segments with the current memory segmentation "
    "settings, changing to 1 segment.";

// This is a memory not yet divided, with one segment spanning all its buffers.
SegmentMemory Memory(int bufferTotal) {
    SegmentMemory m;
    m.BufferTotal = bufferTotal;
    m.SegmentLength = bufferTotal;
    return m;
}

class SegmentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry is global state. These values give the fallbacks something to overwrite,
        // and TearDown restores a default registry so that no test sees another test's values.
        state::Lumoreg().NumSegs = 8;
        state::Lumoreg().CustomLen = "2.5";
    }
    void TearDown() override { state::Lumoreg() = state::TLumoregistry{}; }
    // Collects each message shown during the test as a pair of kind and text.
    testsupport::MessageRecorder boxes;
};

TEST_F(SegmentsTest, EightSegmentsOf4096Buffers) {
    SegmentMemory m = Memory(4096);
    camera::SegmentsByCount(m, 8, "Cam A");
    // 4096 / 8 gives 512 buffers per segment. Segment i spans i*512+1 to (i+1)*512 with its
    // trigger one buffer after its start, so segment 2 spans 1025 to 1536 with its trigger at
    // 1026.
    EXPECT_EQ(m.SegmentLength, 512);
    EXPECT_EQ(m.SegmentCount, 8);
    ASSERT_EQ(m.Segments.size(), 8u);
    EXPECT_EQ(m.Segments[0].FirstBuffer, 1);
    EXPECT_EQ(m.Segments[0].LastBuffer, 512);
    EXPECT_EQ(m.Segments[0].TriggerBuffer, 2);
    EXPECT_EQ(m.Segments[2].FirstBuffer, 1025);
    EXPECT_EQ(m.Segments[2].LastBuffer, 1536);
    EXPECT_EQ(m.Segments[2].TriggerBuffer, 1026);
    EXPECT_EQ(m.Segments[7].LastBuffer, 4096);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SegmentsTest, SecondsAtTheFrameRate) {
    SegmentMemory m = Memory(10000);
    camera::SegmentsBySeconds(m, 2.5, 1000, "Cam A");
    // 2.5 s at 1000 frames a second is 2500 frames, and 10000 / 2500 gives 4 segments.
    EXPECT_EQ(m.SegmentLength, 2500);
    EXPECT_EQ(m.SegmentCount, 4);
    // Fractions of a frame are dropped.
    camera::SegmentsBySeconds(m, 0.0119, 1000, "Cam A");
    // 0.0119 s is 11.9 frames, which is cut to 11.
    EXPECT_EQ(m.SegmentLength, 11);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SegmentsTest, TooLongFallsBackToOneSegment) {
    SegmentMemory m = Memory(4096);
    // 5000 frames do not fit in 4096 buffers. The result is an error, one segment of all 4096
    // buffers, and a registry reset to one segment with CustomLen "10".
    camera::DivideSegments(m, 5000, "Cam A");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error);
    EXPECT_EQ(boxes.boxes[0].second, kNotEnough);
    EXPECT_EQ(m.SegmentLength, 4096);
    EXPECT_EQ(m.SegmentCount, 1);
    ASSERT_EQ(m.Segments.size(), 1u);
    EXPECT_EQ(m.Segments[0].FirstBuffer, 1);
    EXPECT_EQ(m.Segments[0].LastBuffer, 4096);
    EXPECT_EQ(m.Segments[0].TriggerBuffer, 2);
    EXPECT_EQ(state::Lumoreg().NumSegs, 1);
    EXPECT_EQ(state::Lumoreg().CustomLen, "10");
}

TEST_F(SegmentsTest, ZeroLengthIsRefusedWithoutDividingByZero) {
    struct Case {
        const char *what;
        std::function<void(SegmentMemory &)> divide;
    };
    // Each case asks for a zero length in its own way. 0.0005 s at 1000 frames a second is half a
    // frame, which is cut to 0, and a negative time also gives no frames.
    const Case cases[] = {
        {"0 seconds", [](SegmentMemory &m) { camera::SegmentsBySeconds(m, 0.0, 1000, "Cam A"); }},
        {"under a frame",
         [](SegmentMemory &m) { camera::SegmentsBySeconds(m, 0.0005, 1000, "Cam A"); }},
        {"negative seconds",
         [](SegmentMemory &m) { camera::SegmentsBySeconds(m, -1.0, 1000, "Cam A"); }},
        {"0 frames", [](SegmentMemory &m) { camera::DivideSegments(m, 0, "Cam A"); }},
        {"0 segments", [](SegmentMemory &m) { camera::SegmentsByCount(m, 0, "Cam A"); }},
    };
    for (const Case &c : cases) {
        boxes.boxes.clear();
        // The registry is set to 0 before each case, so the reset to 1 and "10" has to happen
        // again every time.
        state::Lumoreg().NumSegs = 0;
        state::Lumoreg().CustomLen = "0";
        SegmentMemory m = Memory(4096);
        c.divide(m);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error) << c.what;
        EXPECT_TRUE(boxes.boxes[0].second.startsWith("Cam A. ")) << c.what;
        EXPECT_EQ(m.SegmentCount, 1) << c.what;
        EXPECT_EQ(m.SegmentLength, 4096) << c.what;
        EXPECT_EQ(state::Lumoreg().NumSegs, 1) << c.what;
        EXPECT_EQ(state::Lumoreg().CustomLen, "10") << c.what;
    }
}

TEST_F(SegmentsTest, HugeSecondsAreTooLongNotOverflow) {
    SegmentMemory m = Memory(4096);
    // 1e12 s at 1000 frames a second is 1e15 frames, far past int32. It must be reported as too
    // long rather than wrap to a small or negative length.
    camera::SegmentsBySeconds(m, 1e12, 1000, "Cam A");
    ASSERT_EQ(boxes.texts(), std::vector<QString>{kNotEnough});
    EXPECT_EQ(m.SegmentCount, 1);
}

TEST_F(SegmentsTest, DividingAgainKeepsTheRecordingsOfRemainingSegments) {
    SegmentMemory m = Memory(4096);
    camera::SegmentsByCount(m, 8, "Cam A");
    // Records are kept by index while their buffers are recalculated. Halved to 1024 buffers per
    // segment, Segments[1] keeps its recording but now spans 1025 to 2048, and record 7 is
    // dropped.
    m.Segments[1].Recorded = 1;
    m.Segments[1].FirstFrame = -400;
    m.Segments[1].LastFrame = 111;
    m.Segments[7].Recorded = 2;
    camera::SegmentsByCount(m, 4, "Cam A");
    ASSERT_EQ(m.Segments.size(), 4u);
    EXPECT_EQ(m.Segments[1].FirstBuffer, 1025);
    EXPECT_EQ(m.Segments[1].LastBuffer, 2048);
    EXPECT_EQ(m.Segments[1].TriggerBuffer, 1026);
    EXPECT_EQ(m.Segments[1].Recorded, 1);
    EXPECT_EQ(m.Segments[1].FirstFrame, -400);
    EXPECT_EQ(m.Segments[1].LastFrame, 111);
    // Growing the table adds empty records.
    camera::SegmentsByCount(m, 16, "Cam A");
    ASSERT_EQ(m.Segments.size(), 16u);
    EXPECT_EQ(m.Segments[7].Recorded, 0);
    EXPECT_EQ(m.Segments[15].FirstBuffer, 15 * 256 + 1);
}

TEST(RecordTimeText, SixSignificantDigits) {
    // The seconds are buffers divided by frame rate, printed with up to six significant digits and
    // no trailing zeros. 4096/500 gives 8.192 and 1/3 gives 0.333333, while a frame rate of 0
    // prints 0.
    EXPECT_EQ(camera::RecordTimeText(4096, 500), "8.192");
    EXPECT_EQ(camera::RecordTimeText(512, 500), "1.024");
    EXPECT_EQ(camera::RecordTimeText(1000, 3), "333.333");
    EXPECT_EQ(camera::RecordTimeText(1, 3), "0.333333");
    EXPECT_EQ(camera::RecordTimeText(2500, 1000), "2.5");
    EXPECT_EQ(camera::RecordTimeText(4096, 0), "0");
}

// Builds two adjacent segments of 100 buffers after base, each with its trigger 40 buffers in.
// They have Recorded 1 and 2, and frames -39..60 fill all 100 buffers.
std::vector<SegmentRecord> TwoSegments(int base) {
    std::vector<SegmentRecord> s(2);
    for (int i = 0; i < 2; ++i) {
        s[i].FirstBuffer = base + i * 100 + 1;
        s[i].LastBuffer = base + (i + 1) * 100;
        s[i].TriggerBuffer = base + i * 100 + 40;
        s[i].TriggerDelay = 60;
        s[i].GrabberDelay = 61;
        s[i].Recorded = static_cast<std::uint8_t>(i + 1);
        s[i].FirstFrame = -39;
        s[i].LastFrame = 60;
        s[i].OldestBuffer = base + i * 100 + 1;
        s[i].NewestBuffer = base + i * 100 + 100;
    }
    return s;
}

// Reads the four bytes starting at offset at as a little-endian int32.
std::int32_t IntAt(const std::string &bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

TEST(SegmentFile, ExactLayoutAndRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Segments.bin");
    const std::vector<camera::CameraSegmentTable> saved = {{1, 500, 1000, TwoSegments(0)},
                                                           {3, 250, 2000, TwoSegments(1000)}};
    QString error;
    ASSERT_TRUE(camera::SaveSegmentTable(path, saved, &error)) << error.toStdString();

    const std::string bytes = testsupport::readFile(path.toStdString());
    // Each camera writes a 12-byte header of position, frame rate and shutter, then 33 bytes per
    // segment: four int32s, the Recorded byte and four more int32s. Two cameras of two segments
    // therefore take 2 * 78 = 156 bytes.
    ASSERT_EQ(bytes.size(), 2u * (12 + 2 * 33));
    EXPECT_EQ(IntAt(bytes, 0), 1);
    EXPECT_EQ(IntAt(bytes, 4), 500);
    EXPECT_EQ(IntAt(bytes, 8), 1000);
    EXPECT_EQ(IntAt(bytes, 12), 1);    // FirstBuffer
    EXPECT_EQ(IntAt(bytes, 16), 100);  // LastBuffer
    EXPECT_EQ(IntAt(bytes, 20), 40);   // TriggerBuffer
    EXPECT_EQ(IntAt(bytes, 24), 60);   // TriggerDelay
    EXPECT_EQ(bytes[28], 1);           // Recorded
    EXPECT_EQ(IntAt(bytes, 29), -39);  // FirstFrame
    EXPECT_EQ(IntAt(bytes, 33), 60);   // LastFrame
    EXPECT_EQ(IntAt(bytes, 37), 1);    // OldestBuffer
    EXPECT_EQ(IntAt(bytes, 41), 100);  // NewestBuffer
    // This is the second segment's Recorded byte, 16 bytes into its record, which starts after the
    // first 33.
    EXPECT_EQ(bytes[12 + 33 + 16], 2);
    // The second camera's header starts at 78, after the first camera's 12 + 66 bytes.
    EXPECT_EQ(IntAt(bytes, 78), 3);  // second camera's position
    EXPECT_EQ(IntAt(bytes, 82), 250);
    EXPECT_EQ(IntAt(bytes, 86), 2000);

    std::vector<camera::CameraSegmentTable> loaded(2);
    for (auto &t : loaded) {
        t.Segments.resize(2);
        // GrabberDelay is not in the file, so a load must leave 77 in place rather than take the
        // saved 61.
        t.Segments[0].GrabberDelay = 77;
    }
    ASSERT_TRUE(camera::LoadSegmentTable(path, loaded, &error)) << error.toStdString();
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(loaded[c].Position, saved[c].Position);
        EXPECT_EQ(loaded[c].FrameRate, saved[c].FrameRate);
        EXPECT_EQ(loaded[c].Shutter, saved[c].Shutter);
        for (std::size_t i = 0; i < 2; ++i) {
            SegmentRecord expected = saved[c].Segments[i];
            // Not in the file: kept from memory. Marks: the frame range.
            expected.GrabberDelay = i == 0 ? 77 : 0;
            expected.MarkIn = expected.FirstFrame;
            expected.MarkOut = expected.LastFrame;
            EXPECT_EQ(loaded[c].Segments[i], expected) << c << "/" << i;
        }
    }
}

TEST(SegmentFile, ReadWithTheCurrentSegmentCount) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Segments.bin");
    // The file holds two segments, but a load reads only as many as the current table has, which
    // is one here.
    ASSERT_TRUE(camera::SaveSegmentTable(path, {{1, 500, 1000, TwoSegments(0)}}));
    std::vector<camera::CameraSegmentTable> one(1);
    one[0].Segments.resize(1);
    ASSERT_TRUE(camera::LoadSegmentTable(path, one));
    EXPECT_EQ(one[0].Segments[0].LastBuffer, 100);
}

// Every reason names the file it is about.
TEST(SegmentFile, MissingOrShortFileIsAnErrorAndChangesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Segments.bin");
    std::vector<camera::CameraSegmentTable> tables(2);
    for (auto &t : tables) {
        t.Position = 9;
        t.Segments.resize(2);
    }
    QString error;
    EXPECT_FALSE(camera::LoadSegmentTable(path, tables, &error));
    EXPECT_EQ(error, path + ": File not found");

    ASSERT_TRUE(camera::SaveSegmentTable(path, {{1, 500, 1000, TwoSegments(0)}}));
    // A file written for one camera is too short for the two requested, and the failed load leaves
    // the tables as they were.
    EXPECT_FALSE(camera::LoadSegmentTable(path, tables, &error));
    EXPECT_EQ(error, path + ": Read beyond end of file");
    EXPECT_EQ(tables[0].Position, 9);
    EXPECT_EQ(tables[0].Segments[0], SegmentRecord{});
}

TEST(SegmentFile, ReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Segments.bin");
    ASSERT_TRUE(camera::SaveSegmentTable(
        path, {{1, 500, 1000, TwoSegments(0)}, {2, 500, 1000, TwoSegments(0)}}));
    // A save with no segments leaves only the 12-byte header, so nothing of the longer earlier
    // file survives.
    ASSERT_TRUE(camera::SaveSegmentTable(path, {{1, 500, 1000, {}}}));
    EXPECT_EQ(QFile(path).size(), 12);
    // Nothing but the table is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Segments.bin"});
}

TEST(SegmentFile, FailedSaveReportsTheReason) {
    QTemporaryDir dir;
    QString error;
    // The folder "nowhere" does not exist, so the file cannot be created.
    EXPECT_FALSE(camera::SaveSegmentTable(dir.filePath("nowhere/Segments.bin"),
                                          {{1, 500, 1000, {}}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
