// The BGR to 4:2:0 conversion against the BT.601 formulas worked out in
// floating point, for both ranges, odd and even sizes and padded rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/YuvConversion.h"

using platform::BgrToYuv420;
using platform::YuvPlanes;
using platform::YuvRange;

namespace {

// Exact holds unrounded Y, Cb and Cr, so the test can allow one level of rounding.
struct Exact {
    double y, u, v;
};

// Full-range values of one pixel, then scaled to the range asked for.
Exact exactOf(double r, double g, double b, YuvRange range) {
    // These are the BT.601 luma weights and colour-difference weights, with chroma centred on 0
    // before the 128 offset is added.
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    const double u = -0.168736 * r - 0.331264 * g + 0.5 * b;
    const double v = 0.5 * r - 0.418688 * g - 0.081312 * b;
    if (range == YuvRange::Full)
        return {y, 128 + u, 128 + v};
    // Video range scales luma by 219/255 above 16 and chroma by 224/255 around 128. White
    // therefore gives 16 + 219 = 235.
    return {16 + y * 219 / 255, 128 + u * 224 / 255, 128 + v * 224 / 255};
}

// Pixels are stored B, G, R, and rows are stride bytes apart, so at(x, y)[2] is red.
struct Picture {
    int width, height, stride;
    std::vector<std::uint8_t> bgr;
    const std::uint8_t *at(int x, int y) const { return &bgr[y * stride + 3 * x]; }
};

// The stride adds padding bytes after each row. The padding is filled with random bytes too.
Picture randomPicture(int width, int height, int padding, unsigned seed) {
    Picture p{width, height, 3 * width + padding, {}};
    p.bgr.resize(static_cast<std::size_t>(p.stride) * height);
    std::mt19937 random(seed);
    // Each byte takes the low 8 bits of the next mt19937 output, so a seed always gives the same
    // picture.
    for (auto &byte : p.bgr)
        byte = static_cast<std::uint8_t>(random());
    return p;
}

struct Planes {
    int cw, ch;
    std::vector<std::uint8_t> y, u, v;
    // The luma stride is width + 5 and the chroma strides are cw + 3. Each plane must therefore be
    // read at its own stride, not at its width.
    YuvPlanes view(int width) { return {y.data(), u.data(), v.data(), width + 5, cw + 3, cw + 3}; }
};

Planes convert(const Picture &p, YuvRange range) {
    // Chroma sizes round up. A 5 x 4 picture gets 3 x 2 chroma samples.
    Planes out{(p.width + 1) / 2, (p.height + 1) / 2, {}, {}, {}};
    out.y.assign(static_cast<std::size_t>(p.width + 5) * p.height, 0);
    out.u.assign(static_cast<std::size_t>(out.cw + 3) * out.ch, 0);
    out.v = out.u;
    BgrToYuv420(p.bgr.data(), p.stride, p.width, p.height, range, out.view(p.width));
    return out;
}

struct Case {
    int width, height, padding;
    YuvRange range;
};

class YuvConversion : public ::testing::TestWithParam<Case> {};

TEST_P(YuvConversion, EverySampleIsWithinOneOfTheExactValue) {
    const Case c = GetParam();
    // The seed is taken from the size, so each case sees a fixed random picture.
    const Picture p = randomPicture(c.width, c.height, c.padding, 7u * c.width + c.height);
    Planes out = convert(p, c.range);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t *px = p.at(x, y);
            // The check passes red, green and blue from the B, G, R bytes, so the reference uses
            // the same order as the formulas.
            const Exact e = exactOf(px[2], px[1], px[0], c.range);
            EXPECT_LE(std::abs(out.y[y * (c.width + 5) + x] - e.y), 1.0)
                << "luma " << x << "," << y;
        }
    for (int cy = 0; cy < out.ch; ++cy)
        for (int cx = 0; cx < out.cw; ++cx) {
            // The mean of the block's pixels that lie in the picture.
            double r = 0, g = 0, b = 0;
            int n = 0;
            // Blocks are clipped to the picture. In a 3 x 3 picture, block (1, 1) averages a
            // single pixel, and block (0, 1) averages two.
            for (int y = 2 * cy; y < std::min(2 * cy + 2, c.height); ++y)
                for (int x = 2 * cx; x < std::min(2 * cx + 2, c.width); ++x, ++n) {
                    r += p.at(x, y)[2];
                    g += p.at(x, y)[1];
                    b += p.at(x, y)[0];
                }
            // Chroma is compared with the exact value of the block's mean colour, within one
            // level.
            const Exact e = exactOf(r / n, g / n, b / n, c.range);
            const int at = cy * (out.cw + 3) + cx;
            EXPECT_LE(std::abs(out.u[at] - e.u), 1.0) << "Cb " << cx << "," << cy;
            EXPECT_LE(std::abs(out.v[at] - e.v), 1.0) << "Cr " << cx << "," << cy;
        }
}

// The sizes cover 1 x 1, odd widths and heights, padded rows of 1 to 3 bytes, and wide rows of 330
// and 1280 pixels.
INSTANTIATE_TEST_SUITE_P(
    Sizes, YuvConversion,
    ::testing::Values(Case{1, 1, 0, YuvRange::Full}, Case{2, 2, 0, YuvRange::Full},
                      Case{3, 3, 1, YuvRange::Full}, Case{5, 4, 2, YuvRange::Video},
                      Case{64, 7, 3, YuvRange::Video}, Case{330, 9, 0, YuvRange::Full},
                      Case{1280, 16, 0, YuvRange::Video}));

// The ends of each scale, exactly: black, white and the primaries.
TEST(YuvConversionEnds, BlackWhiteAndGreyHitTheirLevelsExactly) {
    struct End {
        std::uint8_t b, g, r;
        YuvRange range;
        int y, u, v;
    };
    // Pure blue at full range gives Y = 0.114 * 255 = 29.07, so 29. Cb is 128 + 127.5 = 255.5,
    // held at 255. Cr is 128 - 20.73, so 107.
    for (const End &e : {End{0, 0, 0, YuvRange::Full, 0, 128, 128},
                         End{255, 255, 255, YuvRange::Full, 255, 128, 128},
                         End{128, 128, 128, YuvRange::Full, 128, 128, 128},
                         End{0, 0, 0, YuvRange::Video, 16, 128, 128},
                         End{255, 255, 255, YuvRange::Video, 235, 128, 128},
                         End{255, 0, 0, YuvRange::Full, 29, 255, 107},
                         End{0, 0, 255, YuvRange::Video, 81, 90, 240}}) {
        // A 3 x 3 picture with stride 9 has no padding. Its luma stride is 3 + 5 = 8, and its
        // chroma planes are 2 x 2 with stride 5, so samples 0, 1, 5 and 6 are all four.
        Picture p{3, 3, 9, {}};
        for (int i = 0; i < 9; ++i)
            p.bgr.insert(p.bgr.end(), {e.b, e.g, e.r});
        Planes out = convert(p, e.range);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(out.y[y * 8 + x], e.y) << int(e.r) << "," << int(e.g) << "," << int(e.b);
        for (int at : {0, 1, 5, 6}) {  // every chroma sample, edges included
            EXPECT_EQ(out.u[at], e.u) << int(e.r) << "," << int(e.g) << "," << int(e.b);
            EXPECT_EQ(out.v[at], e.v) << int(e.r) << "," << int(e.g) << "," << int(e.b);
        }
    }
}

}  // namespace
