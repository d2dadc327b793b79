#include "camera_head.h"

#include <algorithm>
#include <cctype>

namespace lumopci {

namespace {

// DAC code of gain entry 0 at 0 dB: 1.0 V of a 2.5 V full scale, 10 bits.
constexpr double kUnityGainCode = 410.0;

int digits(const std::vector<uint8_t> &mem, int at) {
    if (!std::isdigit(mem[at]) || !std::isdigit(mem[at + 1]))
        return -1;
    return (mem[at] - '0') * 10 + (mem[at + 1] - '0');
}

}  // namespace

CameraHead::CameraHead(const HeadConfig &config, int boardIndex, int eepromWriteMs)
    : config_(config),
      eeprom_(buildInfoMemory(config, boardIndex), std::chrono::milliseconds(eepromWriteMs)) {
    if (!config.infoFile.empty())
        eeprom_.keepIn(config.infoFile);
    regs_[kI2cOut] = 3;  // both I2C lines released
    reset();
}

void CameraHead::replug() {
    plugged_ = true;
    regs_.fill(0);
    regs_[kI2cOut] = 3;
    selected_ = 0;
    eeprom_.powerUp();
    dacs_.powerUp();
    reset();
}

void CameraHead::reset() {
    // The port registers keep their line levels; a reset must not produce
    // edges on the buses behind them.
    const uint8_t control = regs_[kHeadControl], dacLines = regs_[kDacPort],
                  i2cLines = regs_[kI2cOut];
    regs_.fill(0);
    regs_[kHeadControl] = control;
    regs_[kDacPort] = dacLines;
    regs_[kI2cOut] = i2cLines;
    loadPowerUpTiming(regs_, traits(), usesNewScheme(), config_.columnOffset);
    regs_[kGain512] = 1;  // 0 dB
}

bool CameraHead::usesNewScheme() const {
    const auto &mem = eeprom_.contents();
    const int month = digits(mem, 14), day = digits(mem, 16), year = digits(mem, 18);
    // Without a readable date the head keeps the newer scheme.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0)
        return true;
    const int date = (2000 + year) * 10000 + month * 100 + day;
    return date > 20050215;
}

SensorTiming CameraHead::timing() const {
    return decodeTiming(regs_, traits(), usesNewScheme(), config_.columnOffset);
}

double CameraHead::gain() const {
    if (config_.model == HeadModel::M512) {
        switch (regs_[kGain512]) {
            case 3:
                return 2.0;
            case 0:
                return 4.0;
            case 4:
                return 8.0;
            default:
                return 1.0;
        }
    }
    // A lower bias on DAC channel 0 raises the amplifier gain; an unloaded
    // DAC (code 0) leaves the amplifier at its default.
    const int code = dacs_.code(0);
    if (code == 0)
        return 1.0;
    return std::clamp(kUnityGainCode / code, 0.25, 16.0);
}

std::optional<uint8_t> CameraHead::receive(uint8_t command, Clock::time_point now) {
    if (!plugged_)
        return std::nullopt;
    ++bytesReceived_;
    if (!(command & 1)) {
        // No command has bit 0 clear: the byte changes nothing and gets no
        // answer.
        ++protocolErrors_;
        return std::nullopt;
    }
    const uint8_t complement = static_cast<uint8_t>(~command);
    const int field = (command >> 1) & 0x3F;
    std::optional<uint8_t> reply = complement;
    if (command & 0x80) {
        selected_ = field;
        if (field == kI2cIn)
            reply = i2cInput();
    } else {
        write(static_cast<uint8_t>(field), now);
    }
    if (!config_.answers)
        return std::nullopt;
    return reply;
}

uint8_t CameraHead::i2cInput() {
    regs_[kI2cIn] = eeprom_.busSda() ? 1 : 0;
    return regs_[kI2cIn];
}

void CameraHead::write(uint8_t value, Clock::time_point now) {
    switch (selected_) {
        case kI2cIn:
            return;  // an input: writes change nothing
        case kHeadControl:
            regs_[kHeadControl] = value;
            if (value & 1)
                reset();
            return;
        case kDacPort:
            regs_[kDacPort] = value;
            dacs_.setLines(value);
            return;
        case kI2cOut:
            regs_[kI2cOut] = value;
            eeprom_.setMasterLines(value & 1, value & 2, now);
            return;
        default:
            regs_[selected_] = value;
    }
}

}  // namespace lumopci
