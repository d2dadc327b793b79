#include <gtest/gtest.h>

#include <climits>

#include "camera/FrameNumbering.h"

using camera::BufferForFrame;
using camera::FrameForBuffer;
using camera::SegmentRecord;

namespace {

SegmentRecord segment(int first, int last, int trigger) {
    SegmentRecord s;
    s.FirstBuffer = first;
    s.LastBuffer = last;
    s.TriggerBuffer = trigger;
    return s;
}

TEST(FrameNumbering, FramesWrapOnceIntoTheSegment) {
    struct Case {
        int first, last, trigger, frame, buffer;
    } cases[] = {
        {1, 1000, 240, 0, 240},       // frame 0 is the trigger buffer
        {1, 1000, 240, -499, 741},    // below the first buffer: wraps to the end
        {1, 1000, 240, 500, 740},     //
        {1, 1000, 240, 761, 1},       // one past the last buffer is the first
        {1, 1000, 1, -1, 1000},       // one before the first buffer is the last
        {501, 1000, 751, -249, 502},  // second segment of two
        {501, 1000, 751, 250, 1001 - 500},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BufferForFrame(segment(c.first, c.last, c.trigger), c.frame), c.buffer)
            << c.first << ".." << c.last << " trigger " << c.trigger << " frame " << c.frame;
}

TEST(FrameNumbering, HugeFrameNumbersDoNotOverflow) {
    const SegmentRecord s = segment(1, 1000, INT_MAX - 10);
    EXPECT_EQ(BufferForFrame(s, INT_MAX), INT_MAX);
    EXPECT_EQ(BufferForFrame(segment(1, 1000, INT_MIN + 10), INT_MIN), INT_MIN);
}

TEST(FrameNumbering, EveryRecordedFrameMapsBackFromItsBuffer) {
    // N = 1000 from buffer 1, 500 frames after the trigger, last buffer 740.
    SegmentRecord s = segment(1, 1000, 240);
    s.OldestBuffer = 741;
    s.NewestBuffer = 740;
    s.FirstFrame = -499;
    s.LastFrame = 500;
    for (int f = s.FirstFrame; f <= s.LastFrame; ++f)
        ASSERT_EQ(FrameForBuffer(s, BufferForFrame(s, f)), f);
}

}  // namespace
