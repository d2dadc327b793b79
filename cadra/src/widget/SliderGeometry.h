// Geometry of the slider bar: where the channel, the thumb and the marks
// lie, how trackbar positions map to pixels and back, and which part of the
// bar a point hits. Rectangles follow the trackbar's convention: right and
// bottom lie just outside.
#pragma once

#include <cstdint>

namespace cadra {

struct BarRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Bounds inclusive, as the hit test wants.
    bool containsInclusive(int x, int y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    bool operator==(const BarRect &) const = default;
};

// Thumb length across the channel and the derived thumb width along it.
inline constexpr int kThumbLength = 12;
inline constexpr int ThumbWidthFor(int thumbLength) {
    return thumbLength / 2 + 1;
}
// Space left and right of the channel and above the thumb.
inline constexpr int kChannelMargin = 8;
inline constexpr int kThumbTop = 4;

struct BarLayout {
    BarRect client;
    BarRect channel;
    int thumbLength = kThumbLength;
    int thumbWidth = ThumbWidthFor(kThumbLength);
    std::int32_t min = 0, max = 0;

    // The thumb at trackbar position `pos`.
    BarRect thumbAt(std::int32_t pos) const;
    int positionToPixel(std::int32_t pos) const;
    // Not clamped to the range.
    std::int32_t pixelToPosition(int x) const;
};

BarLayout ComputeBarLayout(int width, int height, std::int32_t min, std::int32_t max,
                           int thumbLength = kThumbLength);

enum class MarkAlign { RightEdgeAtX = 0, LeftEdgeAtX = 1, Centred = 2 };

// The rectangle of a mark at `pos` below the thumb; `pictureWidth` 0 means
// the picture is missing and the mark takes the thumb's width.
BarRect MarkRect(const BarLayout &layout, std::int32_t pos, int pictureWidth, MarkAlign align);

enum HitCode : int { HitNothing = 0, HitSubBegin = 1, HitSubEnd = 2, HitThumb = 3, HitBar = 4 };

struct HitInput {
    BarRect beginMark, endMark, thumb;
    std::int32_t subBegin = 0, subEnd = 0, min = 0;  // trackbar positions
};

HitCode HitTest(const HitInput &in, int x, int y);

}  // namespace cadra
