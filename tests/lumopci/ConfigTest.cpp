// The simulation's INI configuration and the information memory it builds.
#include <gtest/gtest.h>

#include <string>

#include "config.h"

namespace {

using lumopci::HeadModel;
using lumopci::parseConfig;

// Parsing empty text must give these defaults: one board, a colour 1280 head that answers, instant
// serial timing and no automatic trigger.
TEST(Config, EmptyTextIsOneColourHeadOfThe1280Model) {
    std::string error;
    const auto cfg = parseConfig("", error);
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->boardCount(), 1);
    EXPECT_EQ(cfg->boards[0].head.model, HeadModel::M1280);
    EXPECT_TRUE(cfg->boards[0].head.colour);
    EXPECT_TRUE(cfg->boards[0].head.answers);
    EXPECT_EQ(cfg->serialTiming, lumopci::SerialTiming::Instant);
    EXPECT_EQ(cfg->autoTriggerMs, 0);
}

// Keys under [board2] fill boards[1]. Spaces around '=' are allowed, and the built memory begins
// with the model name and serial that were set.
TEST(Config, ReadsEveryKey) {
    std::string error;
    const auto cfg = parseConfig(
        "[global]\nboards=2\nserial_timing = real\nauto_trigger_ms=250\neeprom_write_ms=3\n"
        "[board2]\nmodel=512\ncolour=mono\nanswers=0\nmemory_mib=64\ncolumn_offset=2\n"
        "model_name=ABCDE\nserial=XY12\ndate=2004-12-31\n",
        error);
    ASSERT_TRUE(cfg) << error;
    EXPECT_EQ(cfg->boardCount(), 2);
    EXPECT_EQ(cfg->serialTiming, lumopci::SerialTiming::Real);
    EXPECT_EQ(cfg->autoTriggerMs, 250);
    EXPECT_EQ(cfg->eepromWriteMs, 3);
    const auto &b = cfg->boards[1];
    EXPECT_EQ(b.head.model, HeadModel::M512);
    EXPECT_FALSE(b.head.colour);
    EXPECT_FALSE(b.head.answers);
    EXPECT_EQ(b.memoryMiB, 64);
    EXPECT_EQ(b.head.columnOffset, 2);
    const auto mem = lumopci::buildInfoMemory(b.head, 1);
    EXPECT_EQ(std::string(mem.begin(), mem.begin() + 20), "ABCDE02M  XY12123104");
}

// [board3] is accepted though boards is not set, so at least three board entries exist whatever
// the count.
TEST(Config, PresentKeysPickBoards) {
    std::string error;
    const auto cfg = parseConfig("[board1]\npresent=0\n[board3]\npresent=1\n", error);
    ASSERT_TRUE(cfg) << error;
    EXPECT_FALSE(cfg->boards[0].present);
    EXPECT_TRUE(cfg->boards[2].present);
}

// Without any keys the built memory is at least 256 bytes and starts with fixed default text.
TEST(Config, DefaultInformationMemoryIsValidAndAfterTheSchemeChange) {
    lumopci::HeadConfig head;
    const auto mem = lumopci::buildInfoMemory(head, 0);
    ASSERT_GE(mem.size(), 256u);
    EXPECT_EQ(std::string(mem.begin(), mem.begin() + 20), "TARVO13C  S001061506");
}

// 91 bytes are 182 hex digits alternating 41 and 42. Even indices get 'A', so byte 90 is 'A'. From
// byte 91 on, the memory holds 0xFF.
TEST(Config, RawInformationBytesReplaceTheFields) {
    std::string hex;
    for (int i = 0; i < 91; ++i)
        hex += i % 2 ? "42" : "41";
    std::string error;
    const auto cfg = parseConfig("[board1]\ninfo_hex=" + hex + "\n", error);
    ASSERT_TRUE(cfg) << error;
    const auto mem = lumopci::buildInfoMemory(cfg->boards[0].head, 0);
    EXPECT_EQ(mem[0], 'A');
    EXPECT_EQ(mem[1], 'B');
    EXPECT_EQ(mem[90], 'A');
    EXPECT_EQ(mem[91], 0xFF);
}

// Every refusal names the line it stopped on: unknown keys, sections and values, board numbers
// past 4, a bad month, lines without '=' or ']', and an info_hex of 2 bytes instead of 91.
TEST(Config, RejectsWhatItCannotRead) {
    const char *bad[] = {
        "[global]\nboards=5\n",
        "[board1]\nmodel=640\n",
        "[board9]\npresent=1\n",
        "[global]\nspeed=3\n",
        "[board1]\ncolour=pink\n",
        "[other]\n",
        "[board1]\ndate=2005-13-01\n",
        "no equals sign\n",
        "[board1\n",
        "[board1]\ninfo_hex=0102\n",
        "[global]\nserial_timing=slow\n",
    };
    for (const char *text : bad) {
        std::string error;
        EXPECT_FALSE(parseConfig(text, error)) << text;
        EXPECT_NE(error.find("line "), std::string::npos) << text;
    }
}

// The message must name the offending key. The cases are impossible days, 2005 not being a leap
// year, numbers past 32 or 64 bits, trailing text, signs, decimal points, hex prefixes, a missing
// field, a column offset of 64 and empty values.
TEST(Config, NumbersAndDatesOutsideTheirRangeNameTheKey) {
    const struct {
        const char *text;
        const char *key;
    } bad[] = {
        {"[board1]\ndate=2006-02-31\n", "date"},
        {"[board1]\ndate=2005-02-29\n", "date"},
        {"[board1]\ndate=2006-04-31\n", "date"},
        {"[board1]\ndate=2006-00-10\n", "date"},
        {"[board1]\ndate=99999999999-01-01\n", "date"},
        {"[board1]\ndate=2006-01-99999999999\n", "date"},
        {"[board1]\ndate=2006-01-01x\n", "date"},
        {"[board1]\ndate=2006-+1-01\n", "date"},
        {"[board1]\ndate=2006-01\n", "date"},
        {"[global]\nauto_trigger_ms=99999999999999999999\n", "auto_trigger_ms"},
        {"[global]\nauto_trigger_ms=-1\n", "auto_trigger_ms"},
        {"[global]\neeprom_write_ms=4294967296\n", "eeprom_write_ms"},
        {"[global]\nboards=4294967297\n", "boards"},
        {"[global]\nboards=1.0\n", "boards"},
        {"[board1]\nmemory_mib=18446744073709551617\n", "memory_mib"},
        {"[board1]\nmemory_mib=0x40\n", "memory_mib"},
        {"[board1]\ncolumn_offset=64\n", "column_offset"},
        {"[board1]\ncolumn_offset=\n", "column_offset"},
        {"[board1]\nmemory_file=\n", "memory_file"},
        {"[board4294967297]\npresent=1\n", "[board4294967297]"},
    };
    for (const auto &c : bad) {
        std::string error;
        EXPECT_FALSE(parseConfig(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.key), std::string::npos) << c.text << " gave " << error;
    }
}

// 2000 is a leap year (it divides by 400), a one-digit month is read, and 010 is decimal ten
// rather than octal.
TEST(Config, LeapDaysAndDecimalNumbersAreRead) {
    const struct {
        const char *text;
        int day, month, year;
        int autoTriggerMs;
    } good[] = {
        {"[board1]\ndate=2004-02-29\n", 29, 2, 2004, 0},
        {"[board1]\ndate=2000-2-29\n", 29, 2, 2000, 0},
        {"[board1]\ndate=2099-12-31\n[global]\nauto_trigger_ms=010\n", 31, 12, 2099, 10},
    };
    for (const auto &c : good) {
        std::string error;
        const auto cfg = parseConfig(c.text, error);
        ASSERT_TRUE(cfg) << c.text << ": " << error;
        EXPECT_EQ(cfg->boards[0].head.day, c.day) << c.text;
        EXPECT_EQ(cfg->boards[0].head.month, c.month) << c.text;
        EXPECT_EQ(cfg->boards[0].head.year, c.year) << c.text;
        EXPECT_EQ(cfg->autoTriggerMs, c.autoTriggerMs) << c.text;
    }
}

}  // namespace
