// The information memory read and written bit by bit through the head's
// I2C registers, as the console does it.
#include <gtest/gtest.h>

#include <string>

#include "LumopciSupport.h"
#include "SimulationAccess.h"

namespace {

using lumotest::ConfigFile;
using lumotest::HeadDriver;
using lumotest::OpenLibrary;

// Each byte is one complete random read, so a text of count bytes costs count reads; the first
// failed read returns a marker naming its address, which makes a mismatch show where the reading
// stopped rather than a shortened text.
std::string readText(HeadDriver &head, int from, int count) {
    std::string s;
    for (int a = from; a < from + count; ++a) {
        uint8_t x = 0;
        if (!head.readInfoByte(a, x))
            return "<read failed at " + std::to_string(a) + ">";
        s += static_cast<char>(x);
    }
    return s;
}

TEST(InfoMemory, ReadsTheConfiguredIdentity) {
    ConfigFile cfg(
        "[global]\nboards=2\n[board2]\nmodel=512\ncolour=0\nserial=7731\ndate=2004-11-03\n");
    OpenLibrary lib;
    ASSERT_EQ(lib.result, 0);
    HeadDriver first(1), second(2);
    // Board 1 runs on the defaults because the configuration has only a board2 section; board 2's
    // twenty bytes must follow from its model, colour, serial and date keys.
    EXPECT_EQ(readText(first, 0, 20), "TARVO13C  S001061506");
    EXPECT_EQ(readText(second, 0, 20), "TARVO02M  7731110304");
}

TEST(InfoMemory, ByteWritesNeedAcknowledgePollingAndStick) {
    // eeprom_write_ms=20 keeps the memory busy after each write, so writeInfoByte has to poll for
    // the acknowledge before the next transaction can start.
    ConfigFile cfg("[global]\neeprom_write_ms=20\n");
    OpenLibrary lib;
    HeadDriver head(1);
    int polls = 0;
    ASSERT_TRUE(head.writeInfoByte(10, 'Q', polls));
    ASSERT_TRUE(head.writeInfoByte(90, 0x7E, polls));
    uint8_t x = 0;
    ASSERT_TRUE(head.readInfoByte(10, x));
    EXPECT_EQ(x, 'Q');
    ASSERT_TRUE(head.readInfoByte(90, x));
    EXPECT_EQ(x, 0x7E);
    // Address 11 must still read its default content, which shows that the write to address 10
    // changed one byte only.
    ASSERT_TRUE(head.readInfoByte(11, x));
    EXPECT_EQ(x, '0') << "neighbour untouched";
}

TEST(InfoMemory, ContentsSurviveUnplugging) {
    OpenLibrary lib;
    HeadDriver head(1);
    int polls = 0;
    ASSERT_TRUE(head.writeInfoByte(5, '0', polls));
    // The head is unplugged and replugged through the control channel between the write and the
    // read, and the byte written before must still be there.
    ASSERT_EQ(lumotest::runControl("unplug 1"), "ok\n");
    ASSERT_EQ(lumotest::runControl("replug 1"), "ok\n");
    uint8_t x = 0;
    ASSERT_TRUE(head.readInfoByte(5, x));
    EXPECT_EQ(x, '0');
}

TEST(InfoMemory, ContentsKeptInAnInfoFileOutliveClosingTheLibrary) {
    // Only board 2 names an info file, so after reopening the library only board 2 keeps what was
    // written.
    ConfigFile cfg("[global]\nboards=2\n[board2]\ninfo_file=head2.eeprom\n");
    {
        OpenLibrary lib;
        HeadDriver head(2);
        int polls = 0;
        ASSERT_TRUE(head.writeInfoByte(10, 'Z', polls));
        HeadDriver other(1);
        // Board 1 is written at the same address as board 2, so the read after reopening can show
        // that its write was lost.
        ASSERT_TRUE(other.writeInfoByte(10, 'Y', polls));
    }
    OpenLibrary lib;
    HeadDriver head(2), other(1);
    EXPECT_EQ(readText(head, 0, 14), "TARVO13C  Z002");
    EXPECT_EQ(readText(other, 10, 4), "S001") << "a head without a file starts afresh";
}

TEST(InfoMemory, ReadFailsWhenTheHeadIsUnpluggedHalfWay) {
    OpenLibrary lib;
    HeadDriver head(1);
    // The transaction is built by hand, a start followed by the address byte 162 that the head
    // acknowledges, so that the unplug falls in the middle of the transaction and the next byte
    // gets no acknowledge.
    ASSERT_TRUE(head.i2cStart());
    ASSERT_TRUE(head.i2cWriteByte(162));
    ASSERT_EQ(lumotest::runControl("unplug 1"), "ok\n");
    EXPECT_FALSE(head.i2cWriteByte(0));
}

}  // namespace
