/*
 * Checks CrossHairRects. Each band spans the whole picture and is pen wide, and it starts at half
 * the size minus half the pen, both halved with integer division. For example, 1280 and pen 5 give
 * 640 - 2 = 638.
 */
#include <gtest/gtest.h>

#include "playback/CrossHair.h"

using playback::CrossHairRects;

namespace {

TEST(CrossHair, BandsAreCentredOnHalfTheSize) {
    const struct {
        QSize picture;
        int pen;
        QRect vertical, horizontal;
    } cases[] = {
        {{1280, 1024}, 2, {639, 0, 2, 1024}, {0, 511, 1280, 2}},
        {{1280, 1024}, 5, {638, 0, 5, 1024}, {0, 510, 1280, 5}},
        {{416, 511}, 2, {207, 0, 2, 511}, {0, 254, 416, 2}},  // 511 div 2 = 255
    };
    for (const auto &c : cases) {
        const auto bands = CrossHairRects(c.picture, c.pen);
        EXPECT_EQ(bands.Vertical, c.vertical) << c.pen;
        EXPECT_EQ(bands.Horizontal, c.horizontal) << c.pen;
    }
}

}  // namespace
