/*
 * Follows the port lines edge by edge. setLines shifts in data bits and notices the frame line
 * falling, and latch then splits the 32-bit shift register into one word per chip.
 */
#include "dac_chain.h"

namespace lumopci {

void DacChain::setLines(uint8_t lines) {
    const bool frame = lines & 1, clock = lines & 2, data = lines & 4;
    // Bits beyond 32 drop off the top, so only the last two words shifted in remain.
    if (frame && clock && !clock_)
        shift_ = (shift_ << 1) | (data ? 1u : 0u);
    if (frame_ && !frame)
        latch();
    frame_ = frame;
    clock_ = clock;
}

void DacChain::latch() {
    for (int chip = 0; chip < kChips; ++chip) {
        // The address is in bits 15..12 and the code in bits 11..2. For example, 0x1FFC gives
        // address 1 and code 0x3FF.
        const uint32_t word = (shift_ >> (16 * chip)) & 0xFFFF;
        const int address = static_cast<int>(word >> 12);
        // Addresses outside 1..8 are the chip's no-operation words.
        if (address < 1 || address > kChannelsPerChip)
            continue;
        codes_[chip][address - 1] = static_cast<int>((word >> 2) & 0x3FF);
    }
}

void DacChain::powerUp() {
    frame_ = clock_ = false;
    shift_ = 0;
    for (auto &chip : codes_)
        chip.fill(0);
}

}  // namespace lumopci
