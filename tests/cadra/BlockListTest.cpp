#include <gtest/gtest.h>

#include "TempFolder.h"
#include "common/UsrMiscLog.h"
#include "model/BlockList.h"

namespace {

using cadra::BlockList;

BlockList parse(const std::string &text, std::int32_t type = 0) {
    BlockList list;
    list.type = type;
    cadra::ParseBlockInfo(text, list);
    return list;
}

const char *kTwoBlocks = "2/0 040101120000 0 0 0.99/1 040101120010 500 420 0.49";

TEST(CadraBlockList, TwoBlocksAreLaidEndToEnd) {
    const BlockList list = parse(kTwoBlocks);
    EXPECT_EQ(list.type, 2);
    ASSERT_EQ(list.count, 2);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[1].start.millisecond, 500);
    EXPECT_EQ(list.records[1].start.count, 420);
    EXPECT_EQ(list.smallestNumber, 0);
    EXPECT_EQ(list.largestNumber, 1);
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
    EXPECT_EQ(parse(kTwoBlocks, 1).type, 1);
    EXPECT_EQ(parse("1/0 040101120000 0 0 0.99", 0).type, 0);
}

TEST(CadraBlockList, BlocksWithNegativeFramesAndNumbers) {
    const BlockList list = parse("2/3 040101120000 0 0 -10.10/7 040101120000 0 0 -5.5");
    EXPECT_EQ(list.smallestNumber, 3);
    EXPECT_EQ(list.largestNumber, 7);
    EXPECT_EQ(list.positionOf(3, 0), 10);
    EXPECT_EQ(list.positionOf(7, 0), 21 + 5);
    EXPECT_EQ(list.blockAt(0), std::pair(3, -10));
    EXPECT_EQ(list.blockAt(21), std::pair(7, -5));
}

TEST(CadraBlockList, InvalidBlocksTakeNoPositions) {
    const BlockList list =
        parse("3/0 040101120000 0 0 0.9/1 040101120000 0 0 5.2/2 040101120000 0 0 0.9");
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.positionOf(1, 3), std::nullopt);
    EXPECT_EQ(list.positionOf(2, 0), 10);
    EXPECT_EQ(list.largestNumber, 2);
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
    EXPECT_EQ(list.count, 1);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].number, 1);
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
    EXPECT_EQ(list.records.size(), GetParam().blocks);
    EXPECT_EQ(list.count, static_cast<std::int16_t>(GetParam().blocks));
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

}  // namespace
