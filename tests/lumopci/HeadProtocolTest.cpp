// The head's command-byte protocol as the console reaches it through the
// serial calls.
#include <gtest/gtest.h>

#include "LumopciSupport.h"
#include "SimulationAccess.h"

namespace {

using lumotest::ConfigFile;
using lumotest::HeadDriver;
using lumotest::OpenLibrary;

using lumotest::runControl;
using lumotest::statusOf;

TEST(HeadProtocol, CommandsAreAnsweredByTheirComplement) {
    OpenLibrary lib;
    ASSERT_EQ(lib.result, 0);
    HeadDriver head(1);
    for (int reg : {0, 1, 14, 15, 16, 18, 63}) {
        const uint8_t select = static_cast<uint8_t>((reg << 1) | 0x81);
        uint8_t reply = 0;
        ASSERT_TRUE(head.sendCommand(select, reply));
        EXPECT_EQ(reply, static_cast<uint8_t>(~select)) << "register " << reg;
    }
    uint8_t reply = 0;
    ASSERT_TRUE(head.sendCommand(0x0B, reply));  // write 5
    EXPECT_EQ(reply, static_cast<uint8_t>(~0x0B));
}

TEST(HeadProtocol, ValuesAreSixBitsWide) {
    OpenLibrary lib;
    HeadDriver head(1);
    ASSERT_TRUE(head.select(20));
    ASSERT_TRUE(head.writeData(70));  // sends the data command of 70 & 0x3F
    EXPECT_EQ(statusOf(1).registers[20], 6);
}

TEST(HeadProtocol, SelectingRegister17AnswersTheDataLine) {
    OpenLibrary lib;
    HeadDriver head(1);
    uint8_t content = 0xEE;
    ASSERT_TRUE(head.select(17, &content));
    EXPECT_EQ(content, 1) << "released data line reads high";
    // Pull the data line low ourselves: register 17 follows the bus.
    ASSERT_TRUE(head.setRegister(16, 2));
    ASSERT_TRUE(head.select(17, &content));
    EXPECT_EQ(content, 0);
}

TEST(HeadProtocol, SerialWriteWithoutBytesReportsRoom) {
    OpenLibrary lib;
    EXPECT_GT(pxd_serialWrite(1, 0, nullptr, 0), 0);
    EXPECT_EQ(pxd_serialWrite(2, 0, nullptr, 0), PXERBADUNIT);
    char c = 0;
    EXPECT_EQ(pxd_serialRead(1, 0, &c, 1), 0) << "nothing sent, nothing to read";
    EXPECT_EQ(pxd_serialConfigure(1, 0, 115200.0, 8, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(pxd_serialConfigure(1, 0, 115200.0, 9, 0, 1, 0, 0, 0), PXERBADPARM);
}

TEST(HeadProtocol, HeadThatDoesNotAnswerNeverReplies) {
    ConfigFile cfg("[board1]\nanswers=0\n");
    OpenLibrary lib;
    ASSERT_EQ(lib.result, 0);
    HeadDriver head(1);
    uint8_t reply = 0;
    EXPECT_FALSE(head.sendCommand(0x81, reply));
    char c = 0;
    EXPECT_EQ(pxd_serialRead(1, 0, &c, 1), 0);
}

TEST(HeadProtocol, UnpluggedHeadStopsAnsweringAndComesBackReset) {
    OpenLibrary lib;
    HeadDriver head(1);
    ASSERT_TRUE(head.setRegister(30, 9));
    ASSERT_EQ(runControl("unplug 1"), "ok\n");
    uint8_t reply = 0;
    EXPECT_FALSE(head.sendCommand(0x81, reply));
    EXPECT_FALSE(statusOf(1).plugged);
    ASSERT_EQ(runControl("replug 1"), "ok\n");
    EXPECT_TRUE(head.setRegister(0, 0));
    EXPECT_EQ(statusOf(1).registers[30], 0) << "registers start afresh after power-up";
}

// Only select and write are commands; every byte with bit 0 clear is none:
// the head does not answer it, changes nothing, and counts it, so a console
// that sends one shows in the status. A replug keeps the count.
TEST(HeadProtocol, BytesThatAreNoCommandGetNoAnswerAndAreCounted) {
    OpenLibrary lib;
    HeadDriver head(1);
    ASSERT_TRUE(head.setWide(7, 2, 300));  // first row 300, register 8 selected
    const auto before = statusOf(1);
    ASSERT_EQ(before.protocolErrors, 0u);
    const uint8_t undefined[] = {0x80, 0x8E, 0x90, 0xFE, 0x00, 0x0A, 0x7E};
    for (uint8_t byte : undefined) {
        uint8_t reply = 0;
        EXPECT_FALSE(head.sendCommand(byte, reply)) << "byte " << int(byte);
    }
    const auto after = statusOf(1);
    EXPECT_EQ(after.protocolErrors, std::size(undefined));
    EXPECT_EQ(after.registers, before.registers) << "no register changed";
    // Register 8 is still the one selected.
    ASSERT_TRUE(head.writeData(5));
    EXPECT_EQ(statusOf(1).registers[8], 5);
    EXPECT_NE(runControl("status").find("  protocol errors: 7\n"), std::string::npos);
    ASSERT_EQ(runControl("unplug 1"), "ok\n");
    ASSERT_EQ(runControl("replug 1"), "ok\n");
    EXPECT_EQ(statusOf(1).protocolErrors, 7u);
}

TEST(HeadProtocol, RealByteTimesStillDeliverEveryReply) {
    ConfigFile cfg("[global]\nserial_timing=real\n");
    OpenLibrary lib;
    const char select = static_cast<char>(0x83);
    ASSERT_EQ(pxd_serialWrite(1, 0, &select, 1), 1);
    char reply = 0;
    // The reply comes two byte times later.
    ASSERT_TRUE(lumotest::waitFor([&] { return pxd_serialRead(1, 0, &reply, 1) > 0; }));
    EXPECT_EQ(static_cast<uint8_t>(reply), static_cast<uint8_t>(~0x83));
}

TEST(HeadProtocol, ResetRestoresTheTimingAndKeepsTheControlBits) {
    OpenLibrary lib;
    HeadDriver head(1);
    ASSERT_TRUE(head.setWide(7, 2, 256));  // first row 256
    EXPECT_EQ(statusOf(1).timing.firstRow, 256);
    ASSERT_TRUE(head.setRegister(0, 1));
    ASSERT_TRUE(head.setRegister(0, 4 | 16));
    const auto s = statusOf(1);
    EXPECT_EQ(s.timing.firstRow, 0);
    EXPECT_EQ(s.timing.rows(), 1024);
    EXPECT_TRUE(s.slave);
}

}  // namespace
