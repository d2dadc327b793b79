/*
 * Checks the two text forms for event marks: a plain list of frames separated by spaces, and a
 * block list of block:frame pieces. Both parsers return marks as block and frame pairs, with block
 * 0 for the plain form, and both keep no more than kMaxEventMarks marks.
 */
#include <gtest/gtest.h>

#include "model/EventList.h"

namespace {

using cadra::EventMark;
using Marks = std::vector<EventMark>;

struct ListCase {
    const char *name;
    const char *text;
    Marks marks;
};

class CadraPlainEventList : public testing::TestWithParam<ListCase> {};

// Each space-separated piece makes a mark. Leading digits are read and the rest ignored, a piece
// without digits gives frame 0, and a number too large for 32 bits saturates at 2147483647.
TEST_P(CadraPlainEventList, ReadsFramesLeniently) {
    EXPECT_EQ(cadra::ParsePlainEventList(GetParam().text), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CadraPlainEventList,
    testing::Values(ListCase{"Empty", "", {}}, ListCase{"OnlySpaces", "    ", {}},
                    ListCase{"RunsOfSpacesAndText", "  5   17  x  ", {{0, 5}, {0, 17}, {0, 0}}},
                    ListCase{"LeadingDigitsOnly", "12abc -4", {{0, 12}, {0, -4}}},
                    ListCase{"Huge", "99999999999", {{0, 2147483647}}}),
    [](const auto &info) { return std::string(info.param.name); });

class CadraBlockEventList : public testing::TestWithParam<ListCase> {};

// A piece without a frame keeps the previous frame, and a piece from which nothing is read repeats
// the previous mark. Before any mark has been read, a missing frame is 0.
TEST_P(CadraBlockEventList, ReadsPairsKeepingMissingNumbers) {
    EXPECT_EQ(cadra::ParseBlockEventList(GetParam().text), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CadraBlockEventList,
    testing::Values(ListCase{"Empty", "", {}}, ListCase{"Pairs", " 0:5  1:17 ", {{0, 5}, {1, 17}}},
                    ListCase{"MissingFrameKeepsPrevious", "1:7 2", {{1, 7}, {2, 7}}},
                    ListCase{"NothingReadKeepsBoth", "1:7 x", {{1, 7}, {1, 7}}},
                    ListCase{"FirstPieceWithoutFrame", "3", {{3, 0}}},
                    ListCase{"NegativeFrame", "0:-12", {{0, -12}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct BoundCase {
    const char *name;
    std::vector<cadra::EventMark> (*parse)(const std::string &);
    const char *piece;  // one piece; the list repeats it with a running number
};

class CadraEventListBound : public testing::TestWithParam<BoundCase> {};

// With 100 pieces beyond the bound, the first kMaxEventMarks marks survive, carrying frames 0 to
// max-1, and the rest are dropped.
TEST_P(CadraEventListBound, KeepsTheFirstMarksUpToTheBound) {
    const size_t max = cadra::kMaxEventMarks;
    std::string text;
    for (size_t i = 0; i < max + 100; ++i)
        text += GetParam().piece + std::to_string(i) + " ";
    const auto marks = GetParam().parse(text);
    ASSERT_EQ(marks.size(), max);
    EXPECT_EQ(marks.front().frame, 0);
    EXPECT_EQ(marks.back().frame, static_cast<std::int32_t>(max - 1));

    // Exactly at the bound nothing is lost.
    text.clear();
    for (size_t i = 0; i < max; ++i)
        text += GetParam().piece + std::to_string(i) + " ";
    EXPECT_EQ(GetParam().parse(text).size(), max);
}

INSTANTIATE_TEST_SUITE_P(Table, CadraEventListBound,
                         testing::Values(BoundCase{"Plain", cadra::ParsePlainEventList, ""},
                                         BoundCase{"BlockAndFrame", cadra::ParseBlockEventList,
                                                   "3:"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
