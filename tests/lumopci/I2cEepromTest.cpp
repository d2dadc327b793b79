// The information memory as an I2C device, driven edge by edge with a
// controlled clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "i2c_eeprom.h"

namespace {

using lumopci::I2cEeprom;
using namespace std::chrono_literals;

// A bus master that drives the lines directly at a chosen time.
class Master {
  public:
    explicit Master(I2cEeprom &dev) : dev_(dev) {}
    // Time passed with every line change; tests step it forward to move through the device's write
    // cycle.
    I2cEeprom::Clock::time_point now = I2cEeprom::Clock::time_point{} + 1s;

    void lines(bool sda, bool scl) { dev_.setMasterLines(sda, scl, now); }
    // Start: SDA falls while SCL is high, then SCL drops; stop below is SDA rising while SCL is
    // high.
    void start() { lines(1, 1), lines(0, 1), lines(0, 0); }
    void stop() { lines(0, 0), lines(0, 1), lines(1, 1); }
    // Data is set while the clock is low and held through the high pulse, so it is never read as a
    // start or stop.
    void bit(bool b) { lines(b, 0), lines(b, 1), lines(b, 0); }
    // The master releases SDA (drives it high) so the device can pull it low, and samples it while
    // SCL is high.
    bool readBit() {
        lines(1, 0);
        lines(1, 1);
        const bool b = dev_.busSda();
        lines(1, 0);
        return b;
    }
    // Sends the most significant bit first; the ninth clock reads the acknowledge, low meaning
    // acknowledged.
    bool writeByte(uint8_t x) {
        for (int i = 7; i >= 0; --i)
            bit((x >> i) & 1);
        return !readBit();  // acknowledged
    }
    // Answers with SDA low to ask for more; a high answer ends a sequential read.
    uint8_t readByte(bool ack) {
        uint8_t x = 0;
        for (int i = 0; i < 8; ++i)
            x = static_cast<uint8_t>((x << 1) | readBit());
        bit(!ack);
        return x;
    }
    // Control byte 162 (write), then address high and low bytes: 300 sends 1 and 44.
    bool setAddress(int a) {
        start();
        return writeByte(162) && writeByte(a >> 8) && writeByte(a & 0xFF);
    }

  private:
    I2cEeprom &dev_;
};

// Byte i holds i * 7 mod 256, so address 300 holds 52.
std::vector<uint8_t> counting() {
    std::vector<uint8_t> mem(4096);
    for (size_t i = 0; i < mem.size(); ++i)
        mem[i] = static_cast<uint8_t>(i * 7);
    return mem;
}

TEST(I2cEeprom, RandomAndSequentialReads) {
    I2cEeprom dev(counting(), 5ms);
    Master m(dev);
    ASSERT_TRUE(m.setAddress(300));
    m.start();  // repeated start
    ASSERT_TRUE(m.writeByte(163));
    EXPECT_EQ(m.readByte(true), static_cast<uint8_t>(300 * 7));
    EXPECT_EQ(m.readByte(true), static_cast<uint8_t>(301 * 7));
    EXPECT_EQ(m.readByte(false), static_cast<uint8_t>(302 * 7));
    m.stop();
    // A current-address read goes on after the last byte read.
    m.start();
    ASSERT_TRUE(m.writeByte(163));
    EXPECT_EQ(m.readByte(false), static_cast<uint8_t>(303 * 7));
    m.stop();
}

TEST(I2cEeprom, OtherDeviceAddressesAreNotAcknowledged) {
    I2cEeprom dev(counting(), 5ms);
    Master m(dev);
    m.start();
    // 160 is another control byte and gets no acknowledge.
    EXPECT_FALSE(m.writeByte(160));
    m.stop();
    m.start();
    EXPECT_TRUE(m.writeByte(162));
    m.stop();
}

TEST(I2cEeprom, WriteCycleIgnoresTheBusUntilStored) {
    I2cEeprom dev(counting(), 5ms);
    Master m(dev);
    ASSERT_TRUE(m.setAddress(10));
    ASSERT_TRUE(m.writeByte(0xA5));
    m.stop();  // starts the write cycle

    // One millisecond into the write cycle the device ignores its control byte.
    m.now += 1ms;
    m.start();
    EXPECT_FALSE(m.writeByte(162)) << "acknowledged during the write cycle";
    m.stop();

    // Six milliseconds after the stop the device answers again and holds the byte.
    m.now += 5ms;
    m.start();
    EXPECT_TRUE(m.writeByte(162));
    m.stop();
    EXPECT_EQ(dev.contents()[10], 0xA5);
    // Only byte 10 changed; byte 11 still holds 77.
    EXPECT_EQ(dev.contents()[11], static_cast<uint8_t>(11 * 7));
}

TEST(I2cEeprom, WriteWithoutStopIsNotStored) {
    I2cEeprom dev(counting(), 5ms);
    Master m(dev);
    ASSERT_TRUE(m.setAddress(20));
    ASSERT_TRUE(m.writeByte(0x11));
    m.start();  // a new start abandons the write
    m.stop();
    // Byte 20 keeps 140.
    EXPECT_EQ(dev.contents()[20], static_cast<uint8_t>(20 * 7));
}

TEST(I2cEeprom, PageWriteRollsOverWithinThePage) {
    I2cEeprom dev(counting(), 5ms);
    Master m(dev);
    // 62 and 63 close the page 32..63, so the third byte wraps to 32 and 64 keeps 192.
    ASSERT_TRUE(m.setAddress(62));
    for (uint8_t v : {1, 2, 3})
        ASSERT_TRUE(m.writeByte(v));
    m.stop();
    EXPECT_EQ(dev.contents()[62], 1);
    EXPECT_EQ(dev.contents()[63], 2);
    EXPECT_EQ(dev.contents()[32], 3);  // page of 32 bytes starting at 32
    EXPECT_EQ(dev.contents()[64], static_cast<uint8_t>(64 * 7));
}

}  // namespace
