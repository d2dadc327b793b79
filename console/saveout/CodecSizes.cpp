/*
 * Rounds each side of an AVI frame size up to the first table entry that is not smaller, but only
 * while CodecRoundUp is set.
 */
#include "CodecSizes.h"

#include <array>

namespace saveout {

bool CodecRoundUp = false;

namespace {

constexpr std::array<int, 7> kWidths{320, 512, 640, 768, 800, 1024, 1280};
constexpr std::array<int, 7> kHeights{240, 384, 480, 512, 600, 720, 1024};

// The tables ascend, so a width of 700 becomes 768.
int roundUp(int requested, const std::array<int, 7> &sizes) {
    for (int size : sizes) {
        if (requested <= size)
            return size;
    }
    return requested;
}

}  // namespace

QSize StandardCodecSize(QSize requested) {
    return {roundUp(requested.width(), kWidths), roundUp(requested.height(), kHeights)};
}

QSize AviOutputSize(QSize requested) {
    return CodecRoundUp ? StandardCodecSize(requested) : requested;
}

}  // namespace saveout
