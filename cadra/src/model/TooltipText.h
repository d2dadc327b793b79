// The tooltip text for a trackbar value: the frame number, or the frame's
// time in tenths of a millisecond, with the block number in block mode.
#pragma once

#include <cstdint>
#include <string>

#include "model/FrameSliderModel.h"

namespace cadra {

std::string TooltipText(const FrameSliderModel &model, std::int32_t trackbarValue);

}  // namespace cadra
