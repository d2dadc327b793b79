#include "model/BlockList.h"

#include <algorithm>

#include "common/TextNumbers.h"

namespace cadra {

std::optional<std::int32_t> LaidBlock::positionOf(std::int32_t frame) const {
    if (frame < firstFrame || frame > lastFrame)
        return std::nullopt;
    return SaturateInt32(start + frame - firstFrame);
}

void BlockList::clear() {
    count_ = 0;
    records_.clear();
    laid_.clear();
    byNumber_.clear();
}

void BlockList::layOut() {
    laid_.clear();
    long long start = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        const BlockRecord &b = records_[i];
        if (!b.isValid())
            continue;
        laid_.push_back({b.number, b.firstFrame, b.lastFrame, start, i});
        start += b.length();
    }
    // Stable, so the first block of a number in array order stays first.
    byNumber_ = laid_;
    std::stable_sort(byNumber_.begin(), byNumber_.end(),
                     [](const LaidBlock &a, const LaidBlock &b) { return a.number < b.number; });
    byNumber_.erase(
        std::unique(byNumber_.begin(), byNumber_.end(),
                    [](const LaidBlock &a, const LaidBlock &b) { return a.number == b.number; }),
        byNumber_.end());

    std::int32_t smallest = 15, largest = 0;
    if (!byNumber_.empty()) {
        smallest = std::min<std::int32_t>(smallest, byNumber_.front().number);
        largest = std::max<std::int32_t>(largest, byNumber_.back().number);
    }
    smallestNumber_ = static_cast<std::int16_t>(smallest);
    largestNumber_ = static_cast<std::int16_t>(largest);
}

const LaidBlock *BlockList::firstByNumber(std::int32_t number) const {
    const auto it =
        std::lower_bound(byNumber_.begin(), byNumber_.end(), number,
                         [](const LaidBlock &b, std::int32_t n) { return b.number < n; });
    return it != byNumber_.end() && it->number == number ? &*it : nullptr;
}

const BlockRecord *BlockList::findValid(std::int32_t number) const {
    const LaidBlock *b = firstByNumber(number);
    return b ? &records_[b->record] : nullptr;
}

std::optional<std::int32_t> BlockList::positionOf(std::int32_t number, std::int32_t frame) const {
    if (count_ <= 0)
        return std::nullopt;
    const LaidBlock *b = firstByNumber(number);
    return b ? b->positionOf(frame) : std::nullopt;
}

std::pair<std::int32_t, std::int32_t> BlockList::blockAt(std::int32_t pos) const {
    // The first block whose last position is not before `pos`.
    const auto it = std::lower_bound(laid_.begin(), laid_.end(), static_cast<long long>(pos),
                                     [](const LaidBlock &b, long long p) { return b.end() < p; });
    if (it != laid_.end())
        return {it->number, SaturateInt32(it->firstFrame + (pos - it->start))};
    const std::int32_t number = records_.empty() ? 0 : records_.back().number;
    // With no valid block the position itself is the frame.
    if (laid_.empty())
        return {number, pos};
    // Past the last valid block: counting on from its end.
    const LaidBlock &last = laid_.back();
    return {number, SaturateInt32(static_cast<long long>(last.lastFrame) + (pos - last.end()))};
}

namespace {

// Reads one block piece; false when it is incomplete and so not laid out.
// Throws AbsTime::Invalid_arg when its time is out of range.
bool parseBlockPiece(std::string_view piece, BlockRecord &out) {
    const auto fields = SplitRuns(std::string(piece), ' ');
    if (fields.size() < 5)
        return false;
    const std::string &span = fields[4];
    const auto dot = span.find('.');
    if (dot == std::string::npos)
        return false;
    size_t pos = dot + 1;
    const auto last = ReadInt(span, pos);
    if (!last)
        return false;
    out.number = SaturateInt16(ReadLeadingInt(fields[0]));
    out.start = AbsTime::fromTexts(fields[1], fields[2], fields[3]);
    out.firstFrame = ReadLeadingInt(std::string_view(span).substr(0, dot));
    out.lastFrame = *last;
    return true;
}

}  // namespace

void ParseBlockInfo(const std::string &text, BlockList &list) {
    list.clear();
    long long n = 0;  // the count piece; pieces 1..n follow
    long long index = 0;
    ForEachPiece(text, '/', [&](std::string_view piece) {
        if (index == 0) {
            n = ReadLeadingInt(piece);
            if (n > 1 && list.type_ != 1)
                list.type_ = 2;
            n = std::min<long long>(n, BlockList::kMaxBlocks);
        } else {
            BlockRecord record;
            try {
                if (parseBlockPiece(piece, record))
                    list.records_.push_back(record);
            } catch (const AbsTime::Invalid_arg &) {
                // dropped; the time module has logged it
            }
        }
        return ++index <= n;
    });
    // The count follows the blocks actually kept.
    list.count_ = static_cast<std::int16_t>(list.records_.size());
    list.layOut();
}

}  // namespace cadra
