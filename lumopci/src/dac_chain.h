// Two daisy-chained 8-channel 10-bit DACs behind a three-wire port: words
// shift in on rising clock edges while the frame line is high and every chip
// latches its own 16-bit word when the frame line falls.
#pragma once

#include <array>
#include <cstdint>

namespace lumopci {

class DacChain {
  public:
    static constexpr int kChips = 2;
    static constexpr int kChannelsPerChip = 8;

    // Port lines as written to the head's DAC register: bit 0 frame,
    // bit 1 clock, bit 2 data.
    void setLines(uint8_t lines);
    // Latched code of camera channel k (chip k / 8, channel k % 8).
    int code(int channel) const {
        return codes_[channel / kChannelsPerChip][channel % kChannelsPerChip];
    }
    void powerUp();

  private:
    void latch();

    bool frame_ = false, clock_ = false;
    uint32_t shift_ = 0;  // chip position c holds bits 16c .. 16c + 15
    std::array<std::array<int, kChannelsPerChip>, kChips> codes_{};
};

}  // namespace lumopci
