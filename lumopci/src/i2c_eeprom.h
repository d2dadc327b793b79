// A serial EEPROM with two address bytes on an I2C bus, driven line change by
// line change: start and stop conditions, acknowledges, random and
// sequential reads, page writes and a write cycle during which the device
// ignores the bus (so the master has to poll for the acknowledge).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lumopci {

class I2cEeprom {
  public:
    using Clock = std::chrono::steady_clock;

    I2cEeprom(std::vector<uint8_t> contents, std::chrono::microseconds writeCycle);

    // The master sets its two open-drain outputs (true = released/high).
    void setMasterLines(bool sda, bool scl, Clock::time_point now);
    // The data line as the bus sees it: low when either side pulls it low.
    bool busSda() const { return masterSda_ && deviceSda_; }

    // Power cycle: the bus logic restarts, the contents stay.
    void powerUp();

    const std::vector<uint8_t> &contents() const { return mem_; }

    // Keeps the contents in a file: taken from it now when it holds a whole
    // memory, written back after every stored write.
    void keepIn(const std::string &path);

    static constexpr uint8_t kDeviceWrite = 162;
    static constexpr uint8_t kDeviceRead = 163;

  private:
    enum class Phase {
        Idle,         // waiting for a start condition
        ReceiveByte,  // shifting in a byte from the master
        GiveAck,      // driving the acknowledge of a received byte
        SendByte,     // shifting out a byte to the master
        TakeAck,      // master acknowledges a sent byte
    };
    enum class Stage { DeviceAddress, AddressHigh, AddressLow, Data };

    void onStart(Clock::time_point now);
    void onStop(Clock::time_point now);
    void onClockRise();
    void onClockFall();
    void byteReceived();
    void loadNextReadByte();
    bool busy(Clock::time_point now) const { return now < busyUntil_; }

    void saveKept() const;

    std::vector<uint8_t> mem_;
    std::string keptIn_;
    std::chrono::microseconds writeCycle_;
    Clock::time_point busyUntil_{};

    bool masterSda_ = true, masterScl_ = true;
    bool deviceSda_ = true;
    Phase phase_ = Phase::Idle;
    Stage stage_ = Stage::DeviceAddress;
    bool reading_ = false;
    int bitCount_ = 0;
    uint8_t shift_ = 0;
    uint32_t address_ = 0;
    uint32_t pageStart_ = 0;
    std::vector<std::pair<uint32_t, uint8_t>> pending_;  // page write not yet stored
    bool masterAcked_ = false;
};

}  // namespace lumopci
