// The pictures the tracker works on: the grey level of part of a rendered
// frame, one byte a pixel, rows top-down without padding.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

namespace tracking {

struct GreyPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height

    void Resize(int w, int h);
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    std::uint8_t *Row(int y) {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    const std::uint8_t *Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

// The grey level of B,G,R rows: the luma weights 0.299 R + 0.587 G +
// 0.114 B in 16-bit fixed point, rounded (within one level of the pixel
// analysis's "Intensity 2 RGB Formula").
void GreyFromBgr(const std::uint8_t *bgr, int width, int height, int stride, GreyPicture &out);

// The part of a picture inside the rectangle (which must lie inside it).
GreyPicture Cut(const GreyPicture &picture, const QRect &part);

}  // namespace tracking
