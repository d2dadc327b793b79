#include "widget/SliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cadra {

namespace {

double spanOf(std::int32_t min, std::int32_t max) {
    return std::fabs(static_cast<double>(max) - static_cast<double>(min));
}

// Positions far outside the range (blocks the host's range does not cover)
// land this far off the channel at most: beyond every pixel a window can
// have, and small enough for any sum made from it.
constexpr double kFarPixels = 1 << 24;

}  // namespace

BarLayout ComputeBarLayout(int width, int height, std::int32_t min, std::int32_t max,
                           int thumbLength) {
    BarLayout l;
    l.client = {0, 0, width, height};
    l.thumbLength = thumbLength;
    l.thumbWidth = ThumbWidthFor(thumbLength);
    const int thumbCentreY = kThumbTop + thumbLength / 2;
    l.channel = {kChannelMargin, thumbCentreY - 2, width - kChannelMargin, thumbCentreY + 2};
    // A window too narrow for the thumb still gets a channel as wide as it.
    if (l.channel.width() < l.thumbWidth)
        l.channel.right = l.channel.left + l.thumbWidth;
    l.min = min;
    l.max = max;
    return l;
}

int BarLayout::positionToPixel(std::int32_t pos) const {
    const int half = thumbWidth / 2;
    const double span = spanOf(min, max);
    if (span == 0)
        return channel.left + half;
    const double usable = channel.right - channel.left - thumbWidth;
    const double offset = std::trunc(usable / span * (static_cast<double>(pos) - min));
    return channel.left + half + static_cast<int>(std::clamp(offset, -kFarPixels, kFarPixels));
}

std::int32_t BarLayout::pixelToPosition(int x) const {
    const int half = thumbWidth / 2;
    const double span = spanOf(min, max);
    const double usable = channel.right - channel.left - thumbWidth;
    if (span == 0 || usable <= 0)
        return min;
    const double v = min + std::trunc((x - half - channel.left) / (usable / span));
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

BarRect BarLayout::thumbAt(std::int32_t pos) const {
    const int left = positionToPixel(pos) - thumbWidth / 2;
    return {left, kThumbTop, left + thumbWidth, kThumbTop + thumbLength};
}

BarRect MarkRect(const BarLayout &layout, std::int32_t pos, int pictureWidth, MarkAlign align) {
    const int w = pictureWidth > 0 ? pictureWidth : layout.thumbWidth;
    const int x = layout.positionToPixel(pos);
    BarRect r;
    r.top = layout.thumbAt(pos).bottom + 1;
    r.bottom = layout.client.bottom - 2;
    switch (align) {
        case MarkAlign::RightEdgeAtX:
            r.left = x - w;
            r.right = x;
            break;
        case MarkAlign::LeftEdgeAtX:
            r.left = x;
            r.right = x + w;
            break;
        case MarkAlign::Centred:
            r.left = x - w / 2;
            r.right = x + w / 2;
            break;
    }
    return r;
}

HitCode HitTest(const HitInput &in, int x, int y) {
    if (in.beginMark.containsInclusive(x, y)) {
        // A pair sitting together at the range start can only be pulled apart
        // by its end mark.
        return in.subBegin == in.subEnd && in.subBegin == in.min ? HitSubEnd : HitSubBegin;
    }
    if (in.endMark.containsInclusive(x, y))
        return HitSubEnd;
    if (in.thumb.containsInclusive(x, y))
        return HitThumb;
    if (y >= in.thumb.top && y <= in.thumb.bottom)
        return HitBar;
    return HitNothing;
}

}  // namespace cadra
