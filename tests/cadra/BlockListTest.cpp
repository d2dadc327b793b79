#include <gtest/gtest.h>

#include <random>

#include "TempFolder.h"
#include "common/UsrMiscLog.h"
#include "model/BlockList.h"

namespace {

using cadra::BlockList;

BlockList parse(const std::string &text, std::int32_t type = 0) {
    BlockList list;
    list.setType(type);
    cadra::ParseBlockInfo(text, list);
    return list;
}

const char *kTwoBlocks = "2/0 040101120000 0 0 0.99/1 040101120010 500 420 0.49";

TEST(CadraBlockList, TwoBlocksAreLaidEndToEnd) {
    const BlockList list = parse(kTwoBlocks);
    EXPECT_EQ(list.type(), 2);
    ASSERT_EQ(list.count(), 2);
    ASSERT_EQ(list.records().size(), 2u);
    EXPECT_EQ(list.records()[1].start.millisecond, 500);
    EXPECT_EQ(list.records()[1].start.count, 420);
    EXPECT_EQ(list.smallestNumber(), 0);
    EXPECT_EQ(list.largestNumber(), 1);
    EXPECT_EQ(list.positionOf(0, 0), 0);
    EXPECT_EQ(list.positionOf(0, 99), 99);
    EXPECT_EQ(list.positionOf(1, 0), 100);
    EXPECT_EQ(list.positionOf(1, 10), 110);
    EXPECT_EQ(list.positionOf(1, 49), 149);
    EXPECT_EQ(list.positionOf(1, 50), std::nullopt);
    EXPECT_EQ(list.positionOf(2, 0), std::nullopt);
    EXPECT_EQ(list.blockAt(120), std::pair(1, 20));
    EXPECT_EQ(list.blockAt(99), std::pair(0, 99));
    EXPECT_EQ(list.blockAt(100), std::pair(1, 0));
    // Past the last block: the last block's number, counting on from its end.
    EXPECT_EQ(list.blockAt(152), std::pair(1, 52));
}

TEST(CadraBlockList, TypeOneStaysOneAndASingleBlockKeepsItsType) {
    EXPECT_EQ(parse(kTwoBlocks, 1).type(), 1);
    EXPECT_EQ(parse("1/0 040101120000 0 0 0.99", 0).type(), 0);
}

TEST(CadraBlockList, BlocksWithNegativeFramesAndNumbers) {
    const BlockList list = parse("2/3 040101120000 0 0 -10.10/7 040101120000 0 0 -5.5");
    EXPECT_EQ(list.smallestNumber(), 3);
    EXPECT_EQ(list.largestNumber(), 7);
    EXPECT_EQ(list.positionOf(3, 0), 10);
    EXPECT_EQ(list.positionOf(7, 0), 21 + 5);
    EXPECT_EQ(list.blockAt(0), std::pair(3, -10));
    EXPECT_EQ(list.blockAt(21), std::pair(7, -5));
}

TEST(CadraBlockList, InvalidBlocksTakeNoPositions) {
    const BlockList list =
        parse("3/0 040101120000 0 0 0.9/1 040101120000 0 0 5.2/2 040101120000 0 0 0.9");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.positionOf(1, 3), std::nullopt);
    EXPECT_EQ(list.positionOf(2, 0), 10);
    EXPECT_EQ(list.largestNumber(), 2);
}

class CadraBlockListWithLog : public testing::Test {
  protected:
    void SetUp() override { previous_ = cadra::SetModuleLog(&log_); }
    void TearDown() override { cadra::SetModuleLog(previous_); }

    cadratest::TempFolder folder_;
    cadra::UsrMiscLog log_{folder_.path(), cadra::LogSettings{}, "host"};
    cadra::UsrMiscLog *previous_ = nullptr;
};

TEST_F(CadraBlockListWithLog, BlockWithMonth13IsDroppedAndLogged) {
    const BlockList list = parse("2/0 041301120000 0 0 0.99/1 040101120000 0 0 0.49");
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(list.records().size(), 1u);
    EXPECT_EQ(list.records()[0].number, 1);
    EXPECT_EQ(list.positionOf(1, 0), 0);
    EXPECT_NE(folder_.read("usrmisc.log").find("line:429, code:0x00030004"), std::string::npos);
}

struct ShapeCase {
    const char *name;
    const char *text;
    size_t blocks;
};

class CadraBlockListShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(CadraBlockListShapes, IncompletePiecesAreNotLaidOut) {
    const BlockList list = parse(GetParam().text);
    EXPECT_EQ(list.records().size(), GetParam().blocks);
    EXPECT_EQ(list.count(), static_cast<std::int16_t>(GetParam().blocks));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CadraBlockListShapes,
    testing::Values(ShapeCase{"CountZero", "0/0 040101120000 0 0 0.9", 0},
                    ShapeCase{"CountNegative", "-1/0 040101120000 0 0 0.9", 0},
                    ShapeCase{"CountNotANumber", "x/0 040101120000 0 0 0.9", 0},
                    ShapeCase{"FourFields", "1/0 040101120000 0 0.9", 0},
                    ShapeCase{"SpanWithoutSecondNumber", "1/0 040101120000 0 0 5.", 0},
                    ShapeCase{"SpanWithoutDot", "1/0 040101120000 0 0 5", 0},
                    ShapeCase{"CountBeyondPieces", "3/0 040101120000 0 0 0.9", 1},
                    ShapeCase{"RunsOfSlashesAndSpaces",
                              "2//0  040101120000 0 0 0.9///1 040101120000 0 0 0.9/", 2},
                    ShapeCase{"ExtraPiecesIgnored",
                              "1/0 040101120000 0 0 0.9/1 040101120000 0 0 0.9", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CadraBlockList, LookupsFailWithoutBlocks) {
    BlockList list;
    EXPECT_EQ(list.positionOf(0, 0), std::nullopt);
    EXPECT_EQ(list.blockAt(5), std::pair(0, 5));
}

// Lookups by walking the array the long way, block by block: what the laid
// out list must answer.
struct WalkedLookups {
    const std::vector<cadra::BlockRecord> &records;

    std::optional<std::int32_t> positionOf(std::int32_t number, std::int32_t frame) const {
        long long sum = 0;
        for (const auto &b : records) {
            if (!b.isValid())
                continue;
            if (b.number == number) {
                if (frame < b.firstFrame || frame > b.lastFrame)
                    return std::nullopt;
                return static_cast<std::int32_t>(sum + frame - b.firstFrame);
            }
            sum += b.length();
        }
        return std::nullopt;
    }
    std::pair<std::int32_t, std::int32_t> blockAt(std::int32_t pos) const {
        long long p = pos;
        const cadra::BlockRecord *lastValid = nullptr;
        for (const auto &b : records) {
            if (!b.isValid())
                continue;
            lastValid = &b;
            if (p - (static_cast<long long>(b.lastFrame) - b.firstFrame) <= 0)
                return {b.number, static_cast<std::int32_t>(b.firstFrame + p)};
            p -= b.length();
        }
        const std::int32_t number = records.empty() ? 0 : records.back().number;
        if (!lastValid)
            return {number, pos};
        return {number, static_cast<std::int32_t>(lastValid->lastFrame + 1 + p)};
    }
};

// A list of `blocks` pieces with repeated, unsorted and negative numbers,
// invalid spans, and blocks with and without frame 0.
std::string randomBlockText(int blocks, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string text = std::to_string(blocks);
    for (int i = 0; i < blocks; ++i) {
        const int first = pick(-50, 50);
        const int last = pick(0, 9) == 0 ? first - pick(1, 5) : first + pick(0, 60);
        text += "/" + std::to_string(pick(-40, 40)) + " 040101120000 0 0 " + std::to_string(first) +
                "." + std::to_string(last);
    }
    return text;
}

TEST(CadraBlockList, LaidOutLookupsAnswerLikeAWalkThroughTheBlocks) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const BlockList list = parse(randomBlockText(300, seed));
        ASSERT_EQ(list.records().size(), 300u);
        const WalkedLookups walk{list.records()};
        std::int32_t total = 0;
        for (const auto &b : list.records())
            total += b.isValid() ? static_cast<std::int32_t>(b.length()) : 0;
        for (std::int32_t number = -45; number <= 45; ++number) {
            for (std::int32_t frame = -60; frame <= 120; frame += 7)
                ASSERT_EQ(list.positionOf(number, frame), walk.positionOf(number, frame))
                    << "seed " << seed << " block " << number << " frame " << frame;
        }
        for (std::int32_t pos = -20; pos <= total + 20; ++pos)
            ASSERT_EQ(list.blockAt(pos), walk.blockAt(pos)) << "seed " << seed << " pos " << pos;
    }
}

TEST(CadraBlockList, FirstBlocksByNumberAreTheMarkedOnes) {
    const BlockList list = parse(
        "5/4 040101120000 0 0 0.9/-3 040101120000 0 0 0.9/4 040101120000 0 0 0.9"
        "/7 040101120000 0 0 5.2/2 040101120000 0 0 -5.5");
    std::vector<std::pair<int, long long>> numbersAndStarts;
    for (const auto &b : list.firstBlocksByNumber())
        numbersAndStarts.emplace_back(b.number, b.start);
    // Block 7 is invalid; the second block 4 is not the first of its number.
    EXPECT_EQ(numbersAndStarts,
              (std::vector<std::pair<int, long long>>{{-3, 10}, {2, 30}, {4, 0}}));
    EXPECT_EQ(list.smallestNumber(), -3);
    EXPECT_EQ(list.largestNumber(), 4);
    ASSERT_NE(list.findValid(4), nullptr);
    EXPECT_EQ(list.findValid(4), &list.records()[0]);
    EXPECT_EQ(list.findValid(7), nullptr);
}

// Blocks numbered 0, 1, ... with one frame each.
std::string oneFrameBlocks(long long count, long long pieces) {
    std::string text = std::to_string(count);
    for (long long i = 0; i < pieces; ++i)
        text += "/" + std::to_string(i % 30000) + " 040101120000 0 0 0.0";
    return text;
}

TEST(CadraBlockList, KeepsAtMostTheBlocksA16BitCountHolds) {
    const size_t max = BlockList::kMaxBlocks;
    const BlockList full = parse(oneFrameBlocks(max, max));
    EXPECT_EQ(full.records().size(), max);
    EXPECT_EQ(full.count(), 32767);

    // A larger count, or a count beyond 32 bits, reads the first 32767 pieces
    // only; the others are ignored like pieces past the count.
    for (long long count : {40000LL, 99999999999LL}) {
        const BlockList list = parse(oneFrameBlocks(count, 40000));
        ASSERT_EQ(list.records().size(), max) << count;
        EXPECT_EQ(list.count(), 32767);
        EXPECT_EQ(list.type(), 2);
        // The last block kept is the 32767th piece, laid out at the end.
        const int lastNumber = static_cast<int>((max - 1) % 30000);
        EXPECT_EQ(list.records().back().number, lastNumber);
        EXPECT_EQ(list.blockAt(static_cast<std::int32_t>(max) - 1), std::pair(lastNumber, 0));
        EXPECT_EQ(list.blockAt(static_cast<std::int32_t>(max)), std::pair(lastNumber, 1));
    }
}

}  // namespace
