// BT.601 conversion of 24-bit BGR pictures into the 4:2:0 planes the Motion
// JPEG, MPEG-4 and H.264 encoders take. Each luma sample comes from its
// pixel; each chroma sample is the mean of its 2 x 2 block of pixels (an
// edge block of an odd size uses the pixels it has), the block centre being
// where JPEG places 4:2:0 chroma. Integer arithmetic rounded to nearest:
// every sample is within 1 of the exact value.
//
// It does at 1280 x 1024 in about a third of the time swscale's general
// path takes for the same formats, which for Motion JPEG was more than the
// encoding itself.
#pragma once

#include <cstdint>

namespace platform {

enum class YuvRange {
    Full,   // JPEG: every sample 0..255
    Video,  // MPEG: luma 16..235, chroma 16..240
};

struct YuvPlanes {
    std::uint8_t *y = nullptr;
    std::uint8_t *u = nullptr;  // Cb, (width + 1) / 2 x (height + 1) / 2
    std::uint8_t *v = nullptr;  // Cr, as u
    int yStride = 0, uStride = 0, vStride = 0;
};

// Converts width x height pixels of bgr (rows of bgrStride bytes, blue
// first) into out. Width and height greater than 0.
void BgrToYuv420(const std::uint8_t *bgr, int bgrStride, int width, int height, YuvRange range,
                 const YuvPlanes &out);

}  // namespace platform
