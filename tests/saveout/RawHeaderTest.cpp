// The ".HDC" header of a raw recording: its bytes, and the headers the load
// refuses before it touches a camera.
#include <gtest/gtest.h>

#include <functional>

#include "camera/BinaryFields.h"
#include "saveout/RawHeader.h"

using namespace saveout;
using camera::Int32At;
using camera::SegmentRecord;

namespace {

// Four segments of 250 buffers, the second holding a recording.
HdcHeader fourSegments() {
    HdcHeader h;
    h.Position = 2;
    h.ImageWidth = 1280;
    h.ImageHeight = 1024;
    h.BufferTotal = 1000;
    h.SegmentCount = 4;
    h.NumSegs = 4;
    h.FrameRate = 500;
    h.Shutter = 1000;
    for (int i = 0; i < 4; ++i) {
        SegmentRecord s;
        // Segment i spans buffers i × 250 + 1 to (i + 1) × 250. For i = 1 that is 251..500, with
        // its trigger on the second buffer.
        s.FirstBuffer = i * 250 + 1;
        s.LastBuffer = (i + 1) * 250;
        s.TriggerBuffer = i * 250 + 2;
        h.Segments.push_back(s);
    }
    SegmentRecord &rec = h.Segments[1];
    rec.TriggerBuffer = 400;
    rec.TriggerDelay = 125;
    rec.Recorded = 1;
    // Frames -124..125 are 250 frames, one per buffer. Newest 275 just before oldest 276 means the
    // ring wrapped.
    rec.FirstFrame = -124;
    rec.LastFrame = 125;
    rec.OldestBuffer = 276;
    rec.NewestBuffer = 275;
    rec.GrabberDelay = 99;  // not stored
    rec.MarkIn = -10;       // not stored
    // Not stored either: on reading, the marks come back as the first and last frame.
    rec.MarkOut = 10;
    return h;
}

TEST(HdcHeader, FourSegmentsTake164BytesInTheirFixedPlaces) {
    const QByteArray bytes = HdcBytes(fourSegments());
    // 32 fixed bytes plus four 33-byte records gives 164.
    ASSERT_EQ(bytes.size(), 32 + 4 * 33);
    const std::int32_t fixed[] = {2, 1280, 1024, 1000, 4, 4, 500, 1000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Int32At(bytes, 4 * i), fixed[i]) << "offset " << 4 * i;
    // r = 65. Its first four fields are first buffer 251, last buffer 500, trigger buffer 400 and
    // trigger delay 125.
    const qsizetype r = 32 + 33;  // the second record
    const std::int32_t fields[] = {251, 500, 400, 125};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Int32At(bytes, r + 4 * i), fields[i]) << "record offset " << 4 * i;
    EXPECT_EQ(bytes[r + 16], 1);
    EXPECT_EQ(Int32At(bytes, r + 17), -124);
    EXPECT_EQ(Int32At(bytes, r + 21), 125);
    EXPECT_EQ(Int32At(bytes, r + 25), 276);
    EXPECT_EQ(Int32At(bytes, r + 29), 275);
    // Offset 131 holds 751 = 3 × 250 + 1, the fourth segment's first buffer.
    EXPECT_EQ(Int32At(bytes, 32 + 3 * 33), 751);  // the last record starts where it should
}

TEST(HdcHeader, ReadsBackWhatItWroteWithTheMarksOnTheWholeRecording) {
    const HdcHeader written = fourSegments();
    HdcHeader read;
    QString why;
    ASSERT_TRUE(ReadHdcHeader(HdcBytes(written), read, &why)) << why.toStdString();
    // The bytes match because the fields left out of the header cannot change them.
    EXPECT_EQ(HdcBytes(read), HdcBytes(written));
    EXPECT_EQ(read.NumSegs, 4);
    EXPECT_EQ(read.Segments[1].MarkIn, -124);
    EXPECT_EQ(read.Segments[1].MarkOut, 125);
    EXPECT_EQ(read.Segments[1].GrabberDelay, 0);
    // Buffer total × width × height: 1000 × 1,310,720 = 1,310,720,000 bytes.
    EXPECT_EQ(RawFileBytes(read), 1000LL * 1280 * 1024);
}

TEST(HdcHeader, DamagedOrShortHeadersAreRefusedAndLeaveTheHeaderAlone) {
    using Change = std::function<void(QByteArray &)>;
    // Builds a change that writes one int32 at a byte offset.
    auto setInt = [](qsizetype at, std::int32_t v) {
        return Change([at, v](QByteArray &b) {
            QByteArray field;
            camera::AppendInt32(field, v);
            b.replace(at, 4, field);
        });
    };
    // Offsets: 4 width, 8 height, 12 buffers, 16 segment count, 24 frame rate, 28 shutter. 135 is
    // the fourth record's last buffer, set past 1000. 65 is the second record's first buffer, set
    // to 200 inside segment 1's 1..250. 73 is its trigger buffer, set to 10 outside 251..500. At
    // 500 frames a second, a 1/100 shutter lasts longer than a frame.
    const struct {
        const char *name;
        Change change;
        const char *why;  // part of the reason given
    } cases[] = {
        {"empty", [](QByteArray &b) { b.clear(); }, "empty"},
        {"fixed part cut", [](QByteArray &b) { b.truncate(31); }, "fewer than the 32"},
        {"record cut", [](QByteArray &b) { b.chop(1); }, "whole segment record"},
        {"a record missing", [](QByteArray &b) { b.chop(33); }, "names 4 segments but holds 3"},
        {"a record too many", [](QByteArray &b) { b.append(QByteArray(33, '\0')); },
         "names 4 segments but holds 5"},
        {"no segments", setInt(16, 0), "names 0 segments"},
        {"no width", setInt(4, 0), "picture size 0 x 1024"},
        {"negative height", setInt(8, -1024), "picture size 1280 x -1024"},
        {"huge width", setInt(4, 1 << 30), "no camera's"},
        {"no buffers", setInt(12, 0), "names 0 frame buffers"},
        {"no frame rate", setInt(24, 0), "frame rate 0"},
        {"shutter slower than a frame", setInt(28, 100), "shutter 1/100"},
        {"segment past the buffers", setInt(32 + 3 * 33 + 4, 1001), "outside the camera's buffers"},
        {"segments overlapping", setInt(32 + 33, 200), "not after the end of segment 1"},
        {"trigger outside its segment", setInt(32 + 33 + 8, 10), "trigger buffer 10"},
        {"unknown recorded state", [](QByteArray &b) { b[32 + 33 + 16] = 3; },
         "unknown recorded state 3"},
    };
    // Each case starts from fresh bytes. The header is preset with Position 77 so that a refused
    // read can be seen to leave it, and its empty Segments, untouched.
    for (const auto &c : cases) {
        QByteArray bytes = HdcBytes(fourSegments());
        c.change(bytes);
        HdcHeader header;
        header.Position = 77;
        QString why;
        EXPECT_FALSE(ReadHdcHeader(bytes, header, &why)) << c.name;
        EXPECT_TRUE(why.contains(c.why)) << c.name << ": " << why.toStdString();
        EXPECT_EQ(header.Position, 77) << c.name;
        EXPECT_TRUE(header.Segments.empty()) << c.name;
    }
}

}  // namespace
