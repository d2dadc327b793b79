/*
 * Checks, pixel by pixel, the images LoadMarkPicture returns for given resource numbers. Two
 * stripe pictures run through a parameter table. The sub-range begin mark is compared with a
 * row-by-row character map, and the end mark with the same map read mirrored. The block end mark
 * has its own colour rule, and one number has no picture. Each check compares whole QColor values
 * from QImage::pixelColor, so an opaque colour must match exactly.
 */
#include <gtest/gtest.h>

#include "widget/MarkPictures.h"

namespace {

using cadra::LoadMarkPicture;

// Short name for pixelColor so the per-pixel expectations stay on one line.
QColor at(const QImage &img, int x, int y) {
    return img.pixelColor(x, y);
}

// One stripe picture: its resource number, the colour expected on rows 0 to 14 and the colour
// expected on the last row, 15.
struct StripeCase {
    int id;
    QColor body, foot;
};

class CadraStripePictures : public testing::TestWithParam<StripeCase> {};

// Every pixel of the 2×16 image is checked, and the expected colour switches to foot only at y =
// 15. A picture whose dark row sits anywhere else fails in both columns of that row, and the
// streamed "x,y" names each failing pixel.
TEST_P(CadraStripePictures, AreTwoBySixteenWithADarkFoot) {
    const QImage img = LoadMarkPicture(GetParam().id);
    ASSERT_EQ(img.size(), QSize(2, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(at(img, x, y), y < 15 ? GetParam().body : GetParam().foot) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, CadraStripePictures,
                         testing::Values(StripeCase{138, QColor(255, 0, 0), QColor(128, 0, 0)},
                                         StripeCase{209, QColor(255, 255, 0),
                                                    QColor(128, 128, 0)}));

// The expected sub-range begin mark, written out row by row:
// '.' beige, 'B' blue, 'N' navy.
const char *kBeginRows[16] = {
    ".......B", ".......B", "......NB", "......NB", ".....NNB", ".....NNB", "....NNNB", "....NNNB",
    "...NNNNB", "...NNNNB", "..NNNNNB", "..NNNNNB", ".NNNNNNB", ".NNNNNNB", "NNNNNNNB", "BBBBBBBB",
};

// Maps a character of kBeginRows to its expected colour; 'B' and 'N' have their own colours and
// every other character, '.' included, gives beige.
QColor colourOf(char c) {
    switch (c) {
        case 'B':
            return QColor(0, 128, 255);
        case 'N':
            return QColor(0, 0, 94);
        default:
            return QColor(232, 232, 216);
    }
}

TEST(CadraMarkPictures, SubRangeBeginHasItsWedgeAgainstTheRightColumn) {
    const QImage img = LoadMarkPicture(206);
    ASSERT_EQ(img.size(), QSize(8, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(img, x, y), colourOf(kBeginRows[y][x])) << x << "," << y;
}

// Column x of the end mark is compared with column 7 - x of the begin map, so at x = 0 the
// expected colour comes from the map's all-'B' right-hand column.
TEST(CadraMarkPictures, SubRangeEndIsTheMirrorImage) {
    const QImage img = LoadMarkPicture(208);
    ASSERT_EQ(img.size(), QSize(8, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(img, x, y), colourOf(kBeginRows[y][7 - x])) << x << "," << y;
}

// The 2×8 picture: column 0 is blue on every row, and column 1 is blue on rows 0 and 1 and grey
// from row 2 down.
TEST(CadraMarkPictures, BlockEndIsBlueWithAGreyRightColumnBelowRowTwo) {
    const QImage img = LoadMarkPicture(210);
    ASSERT_EQ(img.size(), QSize(2, 8));
    const QColor blue(0, 0, 255), grey(128, 128, 128);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(at(img, 0, y), blue) << y;
        EXPECT_EQ(at(img, 1, y), y < 2 ? blue : grey) << y;
    }
}

// 207 lies between two numbers that do have pictures; the loader must return a null image rather
// than a neighbour's picture.
TEST(CadraMarkPictures, UnknownResourceIsMissing) {
    EXPECT_TRUE(LoadMarkPicture(207).isNull());
}

}  // namespace
