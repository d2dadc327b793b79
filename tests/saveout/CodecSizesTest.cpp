// The standard sizes an AVI is rounded up to when CodecRoundUp is on.
#include <gtest/gtest.h>

#include "saveout/CodecSizes.h"

using saveout::AviOutputSize;
using saveout::CodecRoundUp;
using saveout::StandardCodecSize;

namespace {

// Each side is rounded on its own to the smallest listed width or height that is at least as
// large, so a result need not be a listed pair: 1000 x 500 takes width 1024 but height 512, and
// 500 x 400 becomes 512 x 480.
TEST(CodecSizes, EachSideRoundsUpToTheNextStandardSize) {
    const struct {
        QSize requested, expected;
    } table[] = {
        {{1, 1}, {320, 240}},
        {{320, 240}, {320, 240}},
        {{321, 241}, {512, 384}},
        {{512, 384}, {512, 384}},
        {{513, 385}, {640, 480}},
        {{640, 480}, {640, 480}},
        {{641, 481}, {768, 512}},
        {{768, 512}, {768, 512}},
        {{769, 513}, {800, 600}},
        {{800, 600}, {800, 600}},
        {{801, 601}, {1024, 720}},
        {{1024, 720}, {1024, 720}},
        {{1025, 721}, {1280, 1024}},
        {{1280, 1024}, {1280, 1024}},
        {{1000, 500}, {1024, 512}},
        {{500, 400}, {512, 480}},
        {{416, 512}, {512, 512}},
        {{1280, 240}, {1280, 240}},
        // Beyond the largest entry a side keeps its size.
        {{1281, 1025}, {1281, 1025}},
        {{2000, 100}, {2000, 240}},
    };
    // The requested size is streamed into each failure, so a failing row names itself.
    for (const auto &row : table)
        EXPECT_EQ(StandardCodecSize(row.requested), row.expected)
            << row.requested.width() << " x " << row.requested.height();
}

TEST(CodecSizes, TheFlagDecidesWhetherTheOutputIsRounded) {
    // CodecRoundUp is a global, so it is put back at the end to leave later tests unaffected; a
    // failing EXPECT does not return early, so the restore still runs.
    const bool old = CodecRoundUp;
    CodecRoundUp = true;
    EXPECT_EQ(AviOutputSize({1000, 500}), QSize(1024, 512));
    EXPECT_EQ(AviOutputSize({321, 241}), QSize(512, 384));
    // With the flag off, the output is exactly the requested size, even off the standard list.
    CodecRoundUp = false;
    EXPECT_EQ(AviOutputSize({1000, 500}), QSize(1000, 500));
    EXPECT_EQ(AviOutputSize({321, 241}), QSize(321, 241));
    CodecRoundUp = old;
}

}  // namespace
