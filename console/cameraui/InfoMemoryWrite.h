// Writing a head's information memory byte by byte, each byte read back
// before the next is written, so the operator learns which byte did not
// take instead of a plain failure.
#pragma once

#include <QString>
#include <vector>

#include "camera/HeadProtocol.h"

namespace cameraui {

struct InfoWriteOutcome {
    enum class Result { Written, NoAnswer, DidNotTake };
    Result result = Result::Written;
    int address = -1;  // the first byte that failed
    int wanted = 0;    // DidNotTake: the value written and the value read back
    int readBack = 0;
    bool ok() const { return result == Result::Written; }
};

// Writes bytes 0..90 (missing ones as 0) and reads each one back; stops at
// the first byte the head did not answer for or did not keep. Every wait of
// the protocol is bounded, so a head that stops answering fails promptly.
InfoWriteOutcome WriteAndVerifyInfoMemory(camera::HeadProtocol &head,
                                          const std::vector<int> &infoBytes);

// The message for a failed write; empty for a written memory.
QString InfoWriteMessage(const InfoWriteOutcome &outcome);

}  // namespace cameraui
