// Raw buffer files: headerless, one frame of the current size per slot, slot
// n (from 1) at byte offset (n - 1) x frame size.
#pragma once

#include <string>
#include <vector>

#include "frame_memory.h"

namespace lumopci {

// Writes frames into consecutive slots from firstSlot on; the file is created
// when missing and other slots are left as they are. 0 or a PXER code.
int writeRawSlots(const std::string &path, long long firstSlot,
                  const std::vector<FrameBytes> &frames);

// Reads count frames of frameBytes each from firstSlot on. Fails without
// reading anything when the file is missing or does not hold them all.
int readRawSlots(const std::string &path, long long firstSlot, int count, size_t frameBytes,
                 std::vector<FrameBytes> &frames);

}  // namespace lumopci
