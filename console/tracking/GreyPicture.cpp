/*
 * Fills and slices the grey pictures the tracker matches: Resize sets the size and zeroes every
 * pixel, GreyFromBgr weighs each three-byte pixel of every stride-spaced input row into one byte,
 * and Cut copies a rectangle out row by row.
 */
#include "GreyPicture.h"

#include <cstring>

namespace tracking {

void GreyPicture::Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
}

void GreyFromBgr(const std::uint8_t *bgr, int width, int height, int stride, GreyPicture &out) {
    out.Resize(width, height);
    // The weights in 16-bit fixed point; they add up to 65536, so white
    // stays 255.
    constexpr std::uint32_t kRed = 19595, kGreen = 38470, kBlue = 7471;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *in =
            bgr + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t *o = out.Row(y);
        // Adding 32768 before the shift rounds to nearest: a weighted sum of 98304 (1.5 levels)
        // becomes (98304 + 32768) >> 16 = 2.
        for (int x = 0; x < width; ++x, in += 3)
            o[x] = static_cast<std::uint8_t>(
                (kBlue * in[0] + kGreen * in[1] + kRed * in[2] + 32768) >> 16);
    }
}

GreyPicture Cut(const GreyPicture &picture, const QRect &part) {
    GreyPicture out;
    out.Resize(part.width(), part.height());
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(out.Row(y), picture.Row(part.top() + y) + part.left(),
                    static_cast<std::size_t>(part.width()));
    return out;
}

}  // namespace tracking
