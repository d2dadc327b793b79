// Recording blocks laid end to end on the bar: each valid block (last frame
// >= first frame) takes one trackbar position per frame, in array order,
// starting at position 0.
//
// The layout is worked out once when the list is read, so lookups while
// painting and under the pointer take logarithmic time however long the
// list is.
#pragma once

#include <cstddef>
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

// A valid block where it lies on the bar.
struct LaidBlock {
    std::int16_t number = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    long long start = 0;  // trackbar position of its first frame
    size_t record = 0;    // index into the block array

    long long end() const { return start + (static_cast<long long>(lastFrame) - firstFrame); }
    // Trackbar position of `frame`; none when the block does not hold it.
    std::optional<std::int32_t> positionOf(std::int32_t frame) const;
};

class BlockList {
  public:
    // The block count is a 16-bit number, so no recording sends more blocks;
    // pieces beyond are ignored.
    static constexpr size_t kMaxBlocks = 32767;

    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    std::int16_t count() const { return count_; }
    const std::vector<BlockRecord> &records() const { return records_; }
    std::int16_t smallestNumber() const { return smallestNumber_; }
    std::int16_t largestNumber() const { return largestNumber_; }

    bool empty() const { return records_.empty(); }
    // Empties the blocks; the type stays.
    void clear();

    // Trackbar position of frame `frame` of the first valid block numbered
    // `number`; none when no such block holds that frame.
    std::optional<std::int32_t> positionOf(std::int32_t number, std::int32_t frame) const;
    // The first valid block numbered `number`, if any.
    const BlockRecord *findValid(std::int32_t number) const;
    // Block number and frame shown at trackbar position `pos`.
    std::pair<std::int32_t, std::int32_t> blockAt(std::int32_t pos) const;

    // The first valid block of each block number, by rising number: the
    // blocks that get a block end and a trigger mark.
    const std::vector<LaidBlock> &firstBlocksByNumber() const { return byNumber_; }

  private:
    friend void ParseBlockInfo(const std::string &text, BlockList &list);
    void layOut();
    const LaidBlock *firstByNumber(std::int32_t number) const;

    std::int32_t type_ = 0;
    std::int16_t count_ = 0;
    std::vector<BlockRecord> records_;
    std::int16_t smallestNumber_ = 0;
    std::int16_t largestNumber_ = 0;
    std::vector<LaidBlock> laid_;      // valid blocks in array order
    std::vector<LaidBlock> byNumber_;  // see firstBlocksByNumber
};

// Parses the text of SetBlockInfo ("n/piece/piece...", each piece "number
// YYMMDDhhmmss ms count first.last") into `list`, whose type is already
// stored. Pieces whose time is out of range are dropped (the time module logs
// them); pieces that are incomplete are not laid out either. At most
// BlockList::kMaxBlocks pieces are read.
void ParseBlockInfo(const std::string &text, BlockList &list);

}  // namespace cadra
