// A camera head as its serial line sees it: a file of 6-bit registers behind
// single command bytes, with the information memory on registers 16/17, the
// DAC chain on register 15 and the sensor timing in registers 1..14.
//
// Command bytes: select (bit 7 set, register in bits 6..1, bit 0 set) and
// write (bit 7 clear, value in bits 6..1, bit 0 set), each answered by its
// complement (selecting register 17 answers the I2C data line instead). Those
// are the only commands: a byte with bit 0 clear means nothing to the head,
// which does not answer it and counts it as a protocol error, so a console
// that sends one is seen in the simulation's status.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "config.h"
#include "dac_chain.h"
#include "i2c_eeprom.h"
#include "sensor_timing.h"

namespace lumopci {

class CameraHead {
  public:
    using Clock = std::chrono::steady_clock;

    CameraHead(const HeadConfig &config, int boardIndex, int eepromWriteMs);

    // One command byte arrives; the reply byte, if the head sends one.
    std::optional<uint8_t> receive(uint8_t command, Clock::time_point now);

    // Cable pulled or put back; putting it back powers the head up afresh.
    void unplug() { plugged_ = false; }
    void replug();
    bool plugged() const { return plugged_; }
    bool answers() const { return plugged_ && config_.answers; }

    const HeadConfig &config() const { return config_; }
    const ModelTraits &traits() const { return traitsOf(config_.model); }
    const RegisterFile &registers() const { return regs_; }
    // Bytes received that are no command of the protocol, since the head was
    // made (a replug does not clear them: they are the console's doing).
    uint64_t protocolErrors() const { return protocolErrors_; }
    // Every byte received while plugged in, commands or not.
    uint64_t bytesReceived() const { return bytesReceived_; }
    const DacChain &dacs() const { return dacs_; }
    const I2cEeprom &infoMemory() const { return eeprom_; }

    // Timing scheme from the manufacturing date in the information memory.
    bool usesNewScheme() const;
    SensorTiming timing() const;
    bool slave() const { return regs_[0] & 4; }
    // Analogue gain as a factor on the signal (1 = 0 dB).
    double gain() const;

    static constexpr int kHeadControl = 0, kDacPort = 15, kI2cOut = 16, kI2cIn = 17, kGain512 = 18;

  private:
    uint8_t i2cInput();
    void write(uint8_t value, Clock::time_point now);
    void reset();

    HeadConfig config_;
    bool plugged_ = true;
    RegisterFile regs_{};
    int selected_ = 0;
    uint64_t protocolErrors_ = 0;
    uint64_t bytesReceived_ = 0;
    I2cEeprom eeprom_;
    DacChain dacs_;
};

}  // namespace lumopci
