#include "model/TooltipText.h"

#include <cstdio>

namespace cadra {

std::string TooltipText(const FrameSliderModel &model, std::int32_t trackbarValue) {
    std::string text;
    // 64-bit arithmetic: the products below must not overflow for any
    // frame rate the host may set.
    long long frame;
    if (model.blockMode()) {
        const auto [block, blockFrame] = model.blocks().blockAt(trackbarValue);
        text = std::to_string(static_cast<long long>(block) + 1) + ": ";
        frame = blockFrame;
    } else {
        frame = static_cast<long long>(trackbarValue) + model.coordinateOffset();
    }
    const long long rate = model.frameRate;
    if (model.frameType == 1)
        frame = rate == 0 ? 0 : frame * rate / 10000;

    char buf[48];
    if (model.displayType == 1 || model.displayType == 2) {
        // Time in tenths of a millisecond, the division first as integers.
        const long long t = rate == 0 ? 0 : (10000 / rate) * (frame + model.rangeOffset);
        std::snprintf(buf, sizeof buf, "%+08lld", t);
        // The sign and three digits, ':', the rest ("%+08lld" gives at least 8).
        const std::string time = buf;
        text += time.substr(0, 4);
        text += ':';
        text += time.substr(4);
    } else {
        std::snprintf(buf, sizeof buf, "%lld", frame + model.rangeOffset);
        text += buf;
    }
    return text;
}

}  // namespace cadra
