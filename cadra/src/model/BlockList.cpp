#include "model/BlockList.h"

#include <algorithm>

#include "common/TextNumbers.h"

namespace cadra {

void BlockList::clear() {
    count = 0;
    records.clear();
}

const BlockRecord *BlockList::findValid(std::int32_t number) const {
    for (const auto &b : records)
        if (b.isValid() && b.number == number)
            return &b;
    return nullptr;
}

std::optional<std::int32_t> BlockList::positionOf(std::int32_t number, std::int32_t frame) const {
    if (count <= 0)
        return std::nullopt;
    long long sum = 0;
    for (const auto &b : records) {
        if (!b.isValid())
            continue;
        if (b.number == number) {
            if (frame < b.firstFrame || frame > b.lastFrame)
                return std::nullopt;
            return SaturateInt32(sum + frame - b.firstFrame);
        }
        sum += b.length();
    }
    return std::nullopt;
}

std::pair<std::int32_t, std::int32_t> BlockList::blockAt(std::int32_t pos) const {
    long long p = pos;
    const BlockRecord *lastValid = nullptr;
    for (const auto &b : records) {
        if (!b.isValid())
            continue;
        lastValid = &b;
        if (p - (static_cast<long long>(b.lastFrame) - b.firstFrame) <= 0)
            return {b.number, SaturateInt32(b.firstFrame + p)};
        p -= b.length();
    }
    const std::int32_t number = records.empty() ? 0 : records.back().number;
    // With no valid block the position itself is the frame.
    if (!lastValid)
        return {number, pos};
    return {number, SaturateInt32(static_cast<long long>(lastValid->lastFrame) + 1 + p)};
}

namespace {

// Reads one block piece; false when it is incomplete and so not laid out.
// Throws AbsTime::Invalid_arg when its time is out of range.
bool parseBlockPiece(const std::string &piece, BlockRecord &out) {
    const auto fields = SplitRuns(piece, ' ');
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
    out.firstFrame = ReadLeadingInt(span.substr(0, dot));
    out.lastFrame = *last;
    return true;
}

}  // namespace

void ParseBlockInfo(const std::string &text, BlockList &list) {
    list.clear();
    const auto pieces = SplitRuns(text, '/');
    const std::int32_t n = pieces.empty() ? 0 : ReadLeadingInt(pieces[0]);
    if (n > 1 && list.type != 1)
        list.type = 2;
    if (n > 0) {
        for (std::int32_t i = 1; i <= n && static_cast<size_t>(i) < pieces.size(); ++i) {
            BlockRecord record;
            try {
                if (!parseBlockPiece(pieces[static_cast<size_t>(i)], record))
                    continue;
            } catch (const AbsTime::Invalid_arg &) {
                continue;  // dropped; the time module has logged it
            }
            list.records.push_back(record);
        }
    }
    // The count follows the blocks actually kept.
    list.count = static_cast<std::int16_t>(std::min<size_t>(list.records.size(), INT16_MAX));
    std::int32_t smallest = 15, largest = 0;
    for (const auto &b : list.records) {
        if (!b.isValid())
            continue;
        smallest = std::min<std::int32_t>(smallest, b.number);
        largest = std::max<std::int32_t>(largest, b.number);
    }
    list.smallestNumber = static_cast<std::int16_t>(smallest);
    list.largestNumber = static_cast<std::int16_t>(largest);
}

}  // namespace cadra
