// Recording blocks laid end to end on the bar: each valid block (last frame
// >= first frame) takes one trackbar position per frame, in array order,
// starting at position 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/DateTime.h"

namespace cadra {

struct BlockRecord {
    std::int16_t number = 0;
    AbsTime start;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;

    bool isValid() const { return lastFrame >= firstFrame; }
    long long length() const { return static_cast<long long>(lastFrame) - firstFrame + 1; }
};

struct BlockList {
    std::int32_t type = 0;
    std::int16_t count = 0;
    std::vector<BlockRecord> records;
    std::int16_t smallestNumber = 0;
    std::int16_t largestNumber = 0;

    bool empty() const { return records.empty(); }
    void clear();

    // Trackbar position of frame `frame` of the first valid block numbered
    // `number`; none when no such block holds that frame.
    std::optional<std::int32_t> positionOf(std::int32_t number, std::int32_t frame) const;
    // The first valid block numbered `number`, if any.
    const BlockRecord *findValid(std::int32_t number) const;
    // Block number and frame shown at trackbar position `pos`.
    std::pair<std::int32_t, std::int32_t> blockAt(std::int32_t pos) const;
};

// Parses the text of SetBlockInfo ("n/piece/piece...", each piece "number
// YYMMDDhhmmss ms count first.last") into `list` (already emptied, type
// stored). Pieces whose time is out of range are dropped (the time module logs
// them); pieces that are incomplete are not laid out either.
void ParseBlockInfo(const std::string &text, BlockList &list);

}  // namespace cadra
