// DAC programming through register 15, timing written through the serial
// line and read back as the head decoded it, and the gain it takes.
#include <gtest/gtest.h>

#include "LumopciSupport.h"
#include "SimulationAccess.h"

namespace {

using lumotest::ConfigFile;
using lumotest::HeadDriver;
using lumotest::OpenLibrary;
using lumotest::statusOf;

uint32_t chipWord(int channel, int code) {
    return (channel % 8 + 1) * 4096u + code * 4u;
}

TEST(DacChain, ChannelThreeOfATwoChipChain) {
    OpenLibrary lib;
    HeadDriver head(1);
    // Chip position 1 (channel 11) travels first, then chip 0 (channel 3).
    head.dacShiftOut((chipWord(11, 700) << 16) | chipWord(3, 512), 32);
    const auto s = statusOf(1);
    EXPECT_EQ(s.dacCodes[3], 512);
    EXPECT_EQ(s.dacCodes[11], 700);
    for (int k : {0, 2, 4, 8, 10, 12})
        EXPECT_EQ(s.dacCodes[k], 0) << "channel " << k;
}

TEST(DacChain, NothingLatchesBeforeTheFrameFalls) {
    OpenLibrary lib;
    HeadDriver head(1);
    const uint32_t word = (chipWord(8, 1023) << 16) | chipWord(0, 1023);
    head.select(15);
    head.writeData(1);
    for (int i = 31; i >= 0; --i) {
        const int d = (word >> i) & 1 ? 4 : 0;
        head.writeData(1 | d);
        head.writeData(1 | d | 2);
        head.writeData(1 | d);
    }
    EXPECT_EQ(statusOf(1).dacCodes[0], 0);
    head.writeData(0);
    EXPECT_EQ(statusOf(1).dacCodes[0], 1023);
    EXPECT_EQ(statusOf(1).dacCodes[8], 1023);
}

TEST(SensorTimingRegisters, ProgrammedThroughTheSerialLine) {
    OpenLibrary lib;
    HeadDriver head(1);
    // 1000 fps, newer scheme: period 513 rows, exposure 256 rows, rows
    // 256..767, columns 0..1280 (registers 0 and 128).
    ASSERT_TRUE(head.setWide(7, 2, 256));
    ASSERT_TRUE(head.setWide(9, 2, 767));
    ASSERT_TRUE(head.setWide(1, 3, 512));
    ASSERT_TRUE(head.setWide(4, 3, 256));
    ASSERT_TRUE(head.setWide(11, 2, 0));
    ASSERT_TRUE(head.setWide(13, 2, 128));
    const auto t = statusOf(1).timing;
    EXPECT_TRUE(t.newScheme);
    EXPECT_EQ(t.firstRow, 256);
    EXPECT_EQ(t.rows(), 512);
    EXPECT_EQ(t.columns(), 1280);
    EXPECT_NEAR(t.frameRate(), 999.03, 0.01);
    const std::string text = lumotest::runControl("status");
    EXPECT_NE(text.find("window: columns 0-1279, rows 256-767 (1280 x 512)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("frame rate: 999.03 fps"), std::string::npos) << text;
}

TEST(SensorTimingRegisters, SchemeFollowsTheDateInTheInformationMemory) {
    ConfigFile cfg("[global]\nboards=2\n[board1]\ndate=2005-02-15\n[board2]\ndate=2005-02-16\n");
    OpenLibrary lib;
    EXPECT_FALSE(statusOf(1).timing.newScheme);
    EXPECT_TRUE(statusOf(2).timing.newScheme);
}

TEST(SensorTimingRegisters, SlaveRunsOnTheMastersFrameClock) {
    ConfigFile cfg("[global]\nboards=2\n");
    OpenLibrary lib;
    HeadDriver master(1), slave(2);
    // Master at about 1000 fps: 512 rows in a period of 513 rows.
    ASSERT_TRUE(master.setWide(7, 2, 256));
    ASSERT_TRUE(master.setWide(9, 2, 767));
    ASSERT_TRUE(master.setWide(1, 3, 512));
    ASSERT_TRUE(slave.setRegister(0, 4));
    EXPECT_NEAR(statusOf(2).timing.frameRate(), 999.03, 0.01);
    ASSERT_TRUE(slave.setRegister(0, 0));
    EXPECT_NEAR(statusOf(2).timing.frameRate(), 500.0, 0.01);
}

// Gain raises the picture's level: a mid-grey patch of the background gets
// brighter with the DAC code of channel 0 (1280) or the register-18 code (512).
int levelAt(int buffer) {
    auto bgr = lumotest::renderBuffer(1, buffer, 1280, 1024);
    int sum = 0;
    for (int y = 100; y < 110; ++y)
        for (int x = 700; x < 710; ++x)
            sum += bgr[(y * 1280 + x) * 3 + 1];
    return sum;
}

TEST(Gain, DacChannelZeroRaisesTheLevel) {
    OpenLibrary lib;
    HeadDriver head(1);
    head.dacShiftOut(chipWord(0, 410), 32);  // 0 dB
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    head.dacShiftOut(chipWord(0, 82), 32);  // a fifth of the bias
    ASSERT_EQ(pxd_goSnap(1, 2), 0);
    EXPECT_GT(levelAt(2), levelAt(1) * 3 / 2);
}

TEST(Gain, Register18CodesOfThe512Model) {
    ConfigFile cfg("[board1]\nmodel=512\n");
    OpenLibrary lib;
    HeadDriver head(1);
    ASSERT_EQ(pxd_setVideoSize(416, 416, 0, 512, 512, 0, 1), 0);
    ASSERT_TRUE(head.setRegister(18, 1));  // 0 dB
    ASSERT_EQ(pxd_goSnap(1, 1), 0);
    ASSERT_TRUE(head.setRegister(18, 3));  // 6 dB
    ASSERT_EQ(pxd_goSnap(1, 2), 0);
    auto level = [](int buffer) {
        auto bgr = lumotest::renderBuffer(1, buffer, 416, 512);
        int sum = 0;
        for (int y = 40; y < 44; ++y)
            for (int x = 300; x < 304; ++x)
                sum += bgr[(y * 416 + x) * 3 + 1];
        return sum;
    };
    EXPECT_GT(level(2), level(1) * 3 / 2);
}

}  // namespace
