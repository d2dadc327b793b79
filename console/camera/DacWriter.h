// Programs the head's DAC chain from a DAC table.
#pragma once

#include "DacTable.h"
#include "HeadProtocol.h"

namespace camera {

// Programs channel k % DacPerChip on every chip of the chain (so channel k
// and its partners on the other chips are refreshed together): one chain
// word of DacChips x 16 bits through register 15. Fails for a channel beyond
// DacChannels, and without a table: a head whose DAC file could not be read
// keeps the bias it has instead of being driven to made-up codes.
bool WriteDacChannel(HeadProtocol &head, const DacTable &table, const DacGeometry &g, int k);

// Channels 0 .. DacChannels - 1 in order; the last channel's result.
bool WriteAllDacs(HeadProtocol &head, const DacTable &table, const DacGeometry &g);

}  // namespace camera
