// Cutting a connection's bytes into request lines.
#include <gtest/gtest.h>

#include "remote/LineReader.h"

using remote::LineReader;

namespace {

// NextLine gives one line at a time until no complete line is left, so the loop collects every
// finished line.
std::vector<QByteArray> drain(LineReader &r) {
    std::vector<QByteArray> out;
    while (auto l = r.NextLine())
        out.push_back(*l);
    return out;
}

TEST(LineReader, JoinsPiecesAndSplitsLinesWhateverTheyArriveIn) {
    LineReader r(64);
    const QByteArray stream = "{\"a\":1}\r\n\n  \n{\"b\":2}\n{\"c\"";
    for (char c : stream)
        EXPECT_TRUE(r.Append(QByteArray(1, c)));
    // CRLF ends a line without leaving its \r, and empty or whitespace-only lines are dropped.
    EXPECT_EQ(drain(r), (std::vector<QByteArray>{"{\"a\":1}", "{\"b\":2}"}));
    // The four bytes {"c" stay pending until their newline arrives.
    EXPECT_EQ(r.Pending(), 4);
    EXPECT_TRUE(r.Append(":3}\n"));
    EXPECT_EQ(drain(r), std::vector<QByteArray>{"{\"c\":3}"});
    EXPECT_EQ(r.Pending(), 0);
}

TEST(LineReader, TakesALineOfExactlyTheLimitAndOverflowsOneByteLater) {
    LineReader r(8);
    EXPECT_TRUE(r.Append("1234567\n"));  // 8 bytes with its newline
    EXPECT_EQ(drain(r), std::vector<QByteArray>{"1234567"});
    EXPECT_TRUE(r.Append("12345678"));  // still arriving, 8 bytes
    // A ninth byte with no newline yet exceeds the limit of 8. From then on every Append fails and
    // no line is handed out.
    EXPECT_FALSE(r.Append("9"));
    EXPECT_TRUE(r.Overflowed());
    EXPECT_FALSE(r.NextLine().has_value());
    EXPECT_FALSE(r.Append("\n"));
}

TEST(LineReader, OverflowsOnALongLineBetweenShortOnesArrivingTogether) {
    LineReader r(8);
    // The limit applies to each line, not to the whole chunk: the 10-byte middle line overflows
    // even though the lines around it fit.
    EXPECT_FALSE(r.Append("ok\n0123456789\nok\n"));
    EXPECT_FALSE(r.NextLine().has_value()) << "nothing is handed out once the stream is lost";
}

TEST(LineReader, KeepsWorkingOverManyLines) {
    LineReader r(32);
    // Many short lines through one reader. Pending returns to 0, so consumed bytes are not kept.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(r.Append(QByteArray::number(i) + "\n"));
        ASSERT_EQ(r.NextLine(), QByteArray::number(i));
    }
    EXPECT_EQ(r.Pending(), 0);
}

}  // namespace
