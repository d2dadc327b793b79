/*
 * Programs the DAC chain through HeadProtocol, one chain word per channel index; WriteAllDacs
 * loops WriteDacChannel over 0..DacChannels - 1.
 */
#include "DacWriter.h"

namespace camera {

bool WriteDacChannel(HeadProtocol &head, const DacTable &table, const DacGeometry &g, int k) {
    if (k < 0 || k > g.DacChannels || !table.Available())
        return false;
    head.SelectRegister(kDacRegister);  // the reply is not checked
    // With the initial geometry of two chips, this shifts out 32 bits, one 16-bit word per chip.
    head.DacShiftOut(DacChainWord(k, table, g), g.DacChips * 16, g.DacPortBase);
    return true;
}

bool WriteAllDacs(HeadProtocol &head, const DacTable &table, const DacGeometry &g) {
    bool last = false;
    for (int k = 0; k < g.DacChannels; ++k)
        last = WriteDacChannel(head, table, g, k);
    return last;
}

}  // namespace camera
