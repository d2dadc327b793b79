// A board's frame memory kept in a file ([boardN] memory_file), so that it
// outlives the process as a real board's memory outlives its driver. The file
// is mapped shared: every store lands in it at once, and a process killed in
// the middle of a capture leaves everything stored up to then.
//
// Layout, host byte order; the file is sparse, only what was written takes
// room:
//   0      header (one page): magic "LUMOMEM", version, memory size, the frame
//          size the memory is laid out for and its buffer count, the capture
//          counters, the flash table (rectangles of lumopci-ctl flash that
//          stored shots name by slot; a file from before it holds zeros
//          there, which is an empty table)
//   4096   table: one StoredFrame (32 bytes) per buffer
//   P      frame bytes of the buffers loaded from raw files, buffer n at
//          P + (n - 1) x frame size; P is the end of the table rounded up to
//          a page
//
// Opening: a missing or empty file is laid out anew. A file with the magic
// whose version, memory size or layout does not match (another -IM, a damaged
// header) is laid out anew, with a notice: its frames cannot be read at this
// memory size. Any other file is refused and left as it is, so a mistyped
// path never destroys someone's data. The file is locked while open, so two
// boards or simulations never share one.
#pragma once

#include <memory>
#include <string>

#include "frame_store.h"

namespace lumopci {

struct MemoryFileHeader {
    char magic[8];         // "LUMOMEM" and a zero
    uint32_t version;      // kMemoryFileVersion
    uint32_t headerBytes;  // 4096
    uint32_t entryBytes;   // sizeof(StoredFrame)
    uint32_t pixelFormat;  // 1: 8-bit sensor values, Bayer or grey as each shot says
    uint64_t memoryBytes;
    int32_t width, height;  // 0 x 0: not laid out
    int32_t buffers;
    uint32_t reserved;
    CaptureCounters counters;
    uint32_t flashCount;  // slots in use, from 1
    FlashRect flashes[FrameStore::kFlashSlots];
};
static_assert(sizeof(FlashRect) == 8);

inline constexpr uint32_t kMemoryFileVersion = 1;
inline constexpr size_t kMemoryFileHeaderBytes = 4096;

class MemoryFile : public FrameStore {
  public:
    // Opens or creates the memory file of memoryBytes. Null with the reason
    // in error when it cannot be used; notice says why stored contents were
    // given up, if they were.
    static std::unique_ptr<MemoryFile> open(const std::string &path, uint64_t memoryBytes,
                                            std::string &error, std::string &notice);
    ~MemoryFile() override;
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    int storedWidth() const override { return header_->width; }
    int storedHeight() const override { return header_->height; }
    bool layOut(int width, int height, int buffers) override;
    StoredFrame entry(int buffer) const override;
    void setEntry(int buffer, const StoredFrame &e) override;
    bool reserveBytes(int first, int last) override;
    void putBytes(int buffer, FrameBytes bytes) override;
    FrameBytes bytes(int buffer) const override;
    void dropBytes(int) override {}  // the bytes stay until overwritten, as in real memory
    size_t bytesHeldInProcess() const override { return 0; }
    FlashRect flashRect(uint8_t slot) const override;
    uint8_t flashSlot(const FlashRect &rect) override;
    CaptureCounters &counters() override { return header_->counters; }
    bool persistent() const override { return true; }

    // Where the table ends and the frame bytes start, and the file size, for
    // a layout; false when they do not fit in a file offset.
    static bool layoutBytes(uint64_t memoryBytes, int width, int height, int buffers,
                            uint64_t &pixelOffset, uint64_t &fileBytes);

  private:
    MemoryFile(int fd, std::string path, uint64_t memoryBytes);
    bool mapHeader();
    bool mapData();
    void unmapData();
    void initialise();

    int fd_;
    std::string path_;
    uint64_t memoryBytes_;
    MemoryFileHeader *header_ = nullptr;
    uint8_t *data_ = nullptr;  // from the table on
    size_t dataBytes_ = 0;
    uint64_t pixelOffset_ = 0;
};

}  // namespace lumopci
