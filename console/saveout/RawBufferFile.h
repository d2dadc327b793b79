// The ".BIN" buffers of a raw recording, moved between a board's frame
// memory and the file by the grabber library, one call per buffer: buffer
// i at file position i, no open handle, no sector alignment, no options.
#pragma once

#include <QString>
#include <functional>

namespace saveout {

enum class RawTransfer {
    Done,       // every buffer moved (and a saved file is on the disk)
    Cancelled,  // the step asked to stop
    Failed,     // the library refused a buffer, or the file could not be finished
};

struct RawTransferResult {
    RawTransfer outcome = RawTransfer::Done;
    int buffer = 0;  // the buffer the transfer stopped at; 0: the file could not be made
    QString reason;  // why it failed (no permission, disk full, folder missing, ...)
};

// Called after buffer i (1..total) is moved; false stops the transfer.
using RawStep = std::function<bool(int buffer)>;

// Writes buffers 1..total of the board into a new file at path (a file or
// link of that name makes it fail), then flushes it to the disk. A
// cancelled or failed save deletes the file, so no part of one is left
// looking whole.
RawTransferResult SaveRawBufferFile(int unitMask, const QString &path, int total,
                                    const RawStep &step = {});

// Loads buffers 1..total of the board from the file. It stops at the first
// buffer the library refuses; the buffers before it hold the file's frames.
RawTransferResult LoadRawBufferFile(int unitMask, const QString &path, int total,
                                    const RawStep &step = {});

// The words for a grabber library result code.
QString GrabberErrorText(int code);

}  // namespace saveout
