// The block list text of SetBlockInfo: whatever the text, the list keeps at
// most its bound of blocks, all with valid times; its blocks of each number
// are found by rising number; and every lookup answers as a walk through the
// blocks in array order would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "common/TextNumbers.h"
#include "model/BlockList.h"

using namespace cadra;

namespace {

// Lookups walking the array block by block.
std::optional<std::int32_t> walkedPositionOf(const BlockList &list, std::int32_t number,
                                             std::int32_t frame) {
    long long sum = 0;
    for (const auto &b : list.records()) {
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

std::pair<std::int32_t, std::int32_t> walkedBlockAt(const BlockList &list, std::int32_t pos) {
    long long p = pos;
    const BlockRecord *lastValid = nullptr;
    for (const auto &b : list.records()) {
        if (!b.isValid())
            continue;
        lastValid = &b;
        if (p - (static_cast<long long>(b.lastFrame) - b.firstFrame) <= 0)
            return {b.number, SaturateInt32(b.firstFrame + p)};
        p -= b.length();
    }
    const std::int32_t number = list.records().empty() ? 0 : list.records().back().number;
    if (!lastValid)
        return {number, pos};
    return {number, SaturateInt32(static_cast<long long>(lastValid->lastFrame) + 1 + p)};
}

void check(const std::string &text, std::int32_t type) {
    BlockList list;
    list.setType(type);
    ParseBlockInfo(text, list);

    const auto &records = list.records();
    FUZZ_CHECK(records.size() <= BlockList::kMaxBlocks);
    FUZZ_CHECK(static_cast<size_t>(list.count()) == records.size());
    FUZZ_CHECK(type == 1 ? list.type() == 1 : list.type() == type || list.type() == 2);
    std::int32_t smallest = 15, largest = 0;
    for (const auto &b : records) {
        FUZZ_CHECK(b.start.isValid());
        if (b.isValid()) {
            smallest = std::min<std::int32_t>(smallest, b.number);
            largest = std::max<std::int32_t>(largest, b.number);
        }
    }
    FUZZ_CHECK(list.smallestNumber() == smallest && list.largestNumber() == largest);

    // One block per number, by rising number, each the first valid one.
    const auto &byNumber = list.firstBlocksByNumber();
    for (size_t i = 0; i < byNumber.size(); ++i) {
        const LaidBlock &b = byNumber[i];
        FUZZ_CHECK(i == 0 || byNumber[i - 1].number < b.number);
        FUZZ_CHECK(b.number >= smallest && b.number <= largest);
        const BlockRecord *first = list.findValid(b.number);
        FUZZ_CHECK(first == &records[b.record] && first->isValid());
        for (size_t j = 0; j < b.record; ++j)
            FUZZ_CHECK(!records[j].isValid() || records[j].number != b.number);
    }
    for (const auto &b : records) {
        if (b.isValid())
            FUZZ_CHECK(list.findValid(b.number) != nullptr);
    }

    // Lookups at and around every block's frames and edges.
    for (const LaidBlock &b : byNumber) {
        for (std::int32_t frame : {b.firstFrame, b.lastFrame, 0, SaturateInt32(b.firstFrame - 1LL),
                                   SaturateInt32(b.lastFrame + 1LL)})
            FUZZ_CHECK(list.positionOf(b.number, frame) == walkedPositionOf(list, b.number, frame));
        for (long long pos : {b.start - 1, b.start, b.end(), b.end() + 1}) {
            const std::int32_t p = SaturateInt32(pos);
            FUZZ_CHECK(list.blockAt(p) == walkedBlockAt(list, p));
        }
    }
    FUZZ_CHECK(list.positionOf(-40000, 0) == std::nullopt);
    for (std::int32_t p : {INT32_MIN, -1, 0, 1, INT32_MAX})
        FUZZ_CHECK(list.blockAt(p) == walkedBlockAt(list, p));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    check(text, 0);
    check(text, 1);
    return 0;
}
