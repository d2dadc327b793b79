/*
 * Emulates the EEPROM's side of the bus one line change at a time: setMasterLines turns changes of
 * the master's lines into start, stop, clock-rise and clock-fall events, which step a phase
 * machine and, while bytes are received, an address stage. Written data waits in pending_ and
 * reaches mem_ only on a stop, which also saves the kept file and starts the write cycle. While
 * busyUntil_ lies ahead, clock edges are ignored and a start leaves the device idle.
 */
#include "i2c_eeprom.h"

#include <fstream>
#include <iterator>

namespace lumopci {

namespace {
constexpr uint32_t kPageBytes = 32;
}

I2cEeprom::I2cEeprom(std::vector<uint8_t> contents, std::chrono::microseconds writeCycle)
    : mem_(std::move(contents)), writeCycle_(writeCycle) {}

void I2cEeprom::keepIn(const std::string &path) {
    keptIn_ = path;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // A missing file or one of another size leaves the contents as given, but the path is still
    // kept, so the next stored write replaces that file with the whole memory.
    if (bytes.size() == mem_.size())
        mem_ = std::move(bytes);
}

void I2cEeprom::saveKept() const {
    if (keptIn_.empty())
        return;
    std::ofstream out(keptIn_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(mem_.data()),
              static_cast<std::streamsize>(mem_.size()));
}

void I2cEeprom::powerUp() {
    // Clearing pending_ drops a page write that was not yet stopped, and resetting busyUntil_ ends
    // any write cycle at once.
    masterSda_ = masterScl_ = deviceSda_ = true;
    phase_ = Phase::Idle;
    pending_.clear();
    busyUntil_ = {};
}

void I2cEeprom::setMasterLines(bool sda, bool scl, Clock::time_point now) {
    // Data changes are applied while the clock is low, as a master that
    // sets data before raising the clock and after lowering it would do.
    auto setSda = [&](bool v) {
        if (v == masterSda_)
            return;
        const bool before = busSda();
        masterSda_ = v;
        const bool after = busSda();
        // A data change counts only while the clock is high: a fall is a start, a rise a stop,
        // judged on the bus line including the device's pull.
        if (masterScl_ && before && !after)
            onStart(now);
        if (masterScl_ && !before && after)
            onStop(now);
    };
    auto setScl = [&](bool v) {
        if (v == masterScl_)
            return;
        masterScl_ = v;
        if (busy(now))
            return;
        if (v)
            onClockRise();
        else
            onClockFall();
    };
    // When the clock rises, data is set first, while the clock is still low; when it falls, the
    // clock goes first. If the clock stays high, a data change is a start or a stop.
    if (scl) {
        setSda(sda);
        setScl(scl);
    } else {
        setScl(scl);
        setSda(sda);
    }
}

void I2cEeprom::onStart(Clock::time_point now) {
    deviceSda_ = true;
    // A repeated start drops queued page data; address_ is kept, so a read that follows a written
    // address begins there.
    pending_.clear();
    if (busy(now)) {
        phase_ = Phase::Idle;  // storing: deaf until the write cycle ends
        return;
    }
    phase_ = Phase::ReceiveByte;
    stage_ = Stage::DeviceAddress;
    bitCount_ = 0;
    shift_ = 0;
}

void I2cEeprom::onStop(Clock::time_point now) {
    deviceSda_ = true;
    phase_ = Phase::Idle;
    if (pending_.empty() || busy(now))
        return;
    for (const auto &[addr, value] : pending_)
        mem_[addr % mem_.size()] = value;
    pending_.clear();
    saveKept();
    busyUntil_ = now + writeCycle_;
}

void I2cEeprom::onClockRise() {
    switch (phase_) {
        case Phase::ReceiveByte:
            shift_ = static_cast<uint8_t>((shift_ << 1) | (busSda() ? 1 : 0));
            ++bitCount_;
            break;
        case Phase::TakeAck:
            masterAcked_ = !busSda();
            break;
        default:
            break;
    }
}

void I2cEeprom::onClockFall() {
    switch (phase_) {
        case Phase::ReceiveByte:
            if (bitCount_ == 8)
                byteReceived();
            break;
        case Phase::GiveAck:
            deviceSda_ = true;
            if (reading_) {
                phase_ = Phase::SendByte;
                loadNextReadByte();
            } else {
                phase_ = Phase::ReceiveByte;
                bitCount_ = 0;
                shift_ = 0;
            }
            break;
        case Phase::SendByte:
            if (++bitCount_ == 8) {
                deviceSda_ = true;  // release the line for the master's acknowledge
                // After the eighth bit the address moves on, wrapping past the last byte to 0, so
                // reads go on sequentially.
                address_ = (address_ + 1) % mem_.size();
                phase_ = Phase::TakeAck;
                masterAcked_ = false;
            } else {
                // Bits go out most significant first: loadNextReadByte put out bit 7, and falls 1
                // to 7 put out bits 6 to 0.
                deviceSda_ = (shift_ >> (7 - bitCount_)) & 1;
            }
            break;
        case Phase::TakeAck:
            if (masterAcked_) {
                phase_ = Phase::SendByte;
                loadNextReadByte();
            } else {
                phase_ = Phase::Idle;  // no acknowledge: wait for the stop
            }
            break;
        case Phase::Idle:
            break;
    }
}

// Called on the falling clock after the eighth bit of a byte from the master.
void I2cEeprom::byteReceived() {
    const uint8_t b = shift_;
    switch (stage_) {
        case Stage::DeviceAddress:
            // The read/write bit is left out of the match and kept in reading_.
            if ((b & 0xFE) != kDeviceWrite) {
                phase_ = Phase::Idle;  // another device's address
                return;
            }
            reading_ = (b & 1) != 0;
            stage_ = Stage::AddressHigh;
            break;
        case Stage::AddressHigh:
            address_ = static_cast<uint32_t>(b) << 8;
            stage_ = Stage::AddressLow;
            break;
        case Stage::AddressLow:
            address_ = (address_ | b) % mem_.size();
            // For example, with 8192 bytes and address bytes 1 and 35: address 291, page start 291
            // - 3 = 288.
            pageStart_ = address_ - address_ % kPageBytes;
            stage_ = Stage::Data;
            break;
        case Stage::Data:
            // Page write: the address rolls over within its page.
            pending_.emplace_back(address_, b);
            // For example, with page start 288 and address 319, the next byte goes to 288 + (320 -
            // 288) % 32 = 288.
            address_ = pageStart_ + (address_ + 1 - pageStart_) % kPageBytes;
            break;
    }
    phase_ = Phase::GiveAck;
    // Pulling data low is the acknowledge; the next falling clock in GiveAck releases it.
    deviceSda_ = false;
}

void I2cEeprom::loadNextReadByte() {
    shift_ = mem_[address_ % mem_.size()];
    bitCount_ = 0;
    deviceSda_ = (shift_ >> 7) & 1;
}

}  // namespace lumopci
