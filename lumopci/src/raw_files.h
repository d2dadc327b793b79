// Raw buffer files: headerless, one frame of the current size per slot, slot
// n (from 1) at byte offset (n - 1) x frame size.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "frame_memory.h"

namespace lumopci {

// Byte range [start, end) of count slots of frameBytes from firstSlot on;
// false when the slots do not exist or their end is past the largest file
// offset.
bool slotBytes(long long firstSlot, long long count, size_t frameBytes, off_t &start, off_t &end);

// Writes count frames of frameBytes each into consecutive slots from
// firstSlot on, asking frameAt(i) for frame i (0-based) only when it is
// written, so a save never holds more than a few frames. The file is created
// when missing and other slots are left as they are. frameAt returning null
// or a frame of another size ends the save with PXERBADPARM. 0 or a PXER code;
// a file that cannot be opened (PXERNOFILE) or written (PXERROR) leaves the
// system's reason in errno.
int writeRawSlots(const std::string &path, long long firstSlot, int count, size_t frameBytes,
                  const std::function<FrameBytes(int)> &frameAt);

// Reads count frames of frameBytes each from firstSlot on. Fails without
// reading anything when the file is missing or does not hold them all.
int readRawSlots(const std::string &path, long long firstSlot, int count, size_t frameBytes,
                 std::vector<FrameBytes> &frames);

}  // namespace lumopci
