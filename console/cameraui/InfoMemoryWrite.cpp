/*
 * Writes the information memory one address at a time and reads each byte back before moving on.
 * The first failure becomes a message that names its address.
 */
#include "InfoMemoryWrite.h"

namespace cameraui {

InfoWriteOutcome WriteAndVerifyInfoMemory(camera::HeadProtocol &head,
                                          const std::vector<int> &infoBytes) {
    using Result = InfoWriteOutcome::Result;
    for (int a = 0; a < camera::kInfoMemorySize; ++a) {
        const auto i = static_cast<std::size_t>(a);
        // Missing input bytes are written as 0, and every value is cut to 8 bits, so 300 is
        // written and compared as 44.
        const int wanted = i < infoBytes.size() ? infoBytes[i] & 0xFF : 0;
        int got = 0;
        // The read is skipped when the write fails. Either failure gives NoAnswer with readBack 0.
        if (!head.WriteInfoByte(a, wanted) || !head.ReadInfoByte(a, got))
            return {Result::NoAnswer, a, wanted, 0};
        if (got != wanted)
            return {Result::DidNotTake, a, wanted, got};
    }
    // The default outcome is Written with address -1.
    return {};
}

QString InfoWriteMessage(const InfoWriteOutcome &outcome) {
    using Result = InfoWriteOutcome::Result;
    switch (outcome.result) {
        case Result::Written:
            return {};
        case Result::NoAnswer:
            return QStringLiteral(
                       "Writing the EEPROM failed at byte %1: the camera did not answer. The "
                       "bytes after it were not written; the values in the editor are kept.")
                .arg(outcome.address);
        case Result::DidNotTake:
            return QStringLiteral(
                       "Writing the EEPROM failed at byte %1: %2 was written but %3 was read "
                       "back. The bytes after it were not written; the values in the editor "
                       "are kept.")
                .arg(outcome.address)
                .arg(outcome.wanted)
                .arg(outcome.readBack);
    }
    return {};
}

}  // namespace cameraui
