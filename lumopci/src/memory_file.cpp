/*
 * Implements the file-backed FrameStore. open creates or checks the file, locks it and maps the
 * header page shared, and for a laid-out file also maps the table and frame bytes behind it;
 * layOut truncates and regrows the file for a new frame size and remaps. Entries and loaded bytes
 * are copied to and from fixed offsets in that mapping, while counters and the flash table are
 * used in place in the mapped header, so each change lands in the file without an explicit write.
 * layoutBytes computes the file's offsets for open's checks, mapData and layOut alike.
 */
#include "memory_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "frame_memory.h"

namespace lumopci {

namespace {

constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'M', 'E', 'M', '\0'};
constexpr uint32_t kPixelFormat = 1;
// The page size the table is rounded up to, so the frame bytes start on a page boundary.
constexpr uint64_t kPage = 4096;
// Largest table the file reserves disk room for (32 million buffers, frames
// of under 128 bytes at 4 GiB). The table is reserved so that a full disk
// fails a window change rather than killing the process with SIGBUS on a
// capture.
constexpr uint64_t kMaxTableBytes = 1ull << 30;

static_assert(sizeof(MemoryFileHeader) <= kMemoryFileHeaderBytes);

uint64_t roundUp(uint64_t n) {
    return (n + kPage - 1) / kPage * kPage;
}

// Reads errno, so it has to be called right after the failing system call.
std::string systemError() {
    return std::strerror(errno);
}

// Why a header with the magic cannot be used at this memory size; "" when it
// can.
std::string mismatch(const MemoryFileHeader &h, uint64_t memoryBytes, uint64_t fileBytes) {
    // Checks run from format to memory size to counters to layout, and the first one that fails is
    // the reason reported.
    if (h.version != kMemoryFileVersion || h.headerBytes != kMemoryFileHeaderBytes ||
        h.entryBytes != sizeof(StoredFrame) || h.pixelFormat != kPixelFormat)
        return "was written by another version";
    // Sizes are reported in whole MiB: 4294967296 bytes shows as 4096.
    if (h.memoryBytes != memoryBytes)
        return "holds " + std::to_string(h.memoryBytes >> 20) + " MiB of frame memory, not " +
               std::to_string(memoryBytes >> 20);
    if (h.counters.capturedBuffer < 0)
        return "has a damaged header";
    // A header that was never laid out is valid only over a file of exactly the header page;
    // anything beyond it is left over from an unfinished layOut.
    if (h.width == 0 && h.height == 0 && h.buffers == 0)
        return fileBytes == kMemoryFileHeaderBytes ? "" : "has a damaged layout";
    uint64_t pixelOffset = 0, expected = 0;
    // A layout is accepted only when FrameMemory would lay out the same one at this memory size
    // and the file has exactly the size it implies, so a file cut short or grown is laid out anew.
    if (h.width < 1 || h.width > 8192 || h.height < 1 || h.height > 8192 ||
        h.buffers != FrameMemory::buffersFor(memoryBytes, h.width, h.height) ||
        !MemoryFile::layoutBytes(memoryBytes, h.width, h.height, h.buffers, pixelOffset,
                                 expected) ||
        expected != fileBytes)
        return "has a damaged layout";
    return "";
}

}  // namespace

bool MemoryFile::layoutBytes(uint64_t memoryBytes, int width, int height, int buffers,
                             uint64_t &pixelOffset, uint64_t &fileBytes) {
    // Zero buffers is a valid layout: there is no table, and the frame bytes start right after the
    // header.
    if (width < 1 || height < 1 || buffers < 0)
        return false;
    const uint64_t frame = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t table = roundUp(static_cast<uint64_t>(buffers) * sizeof(StoredFrame));
    // For example, 1280 x 1024 with 3276 buffers: the 104832-byte table rounds up to 106496, the
    // frame bytes start at 110592, the 4293918720 pixel bytes fit a 4 GiB memory, and the file is
    // 4294029312 bytes.
    const uint64_t pixels = static_cast<uint64_t>(buffers) * frame;
    if (table > kMaxTableBytes || pixels > memoryBytes)
        return false;
    pixelOffset = kMemoryFileHeaderBytes + table;
    fileBytes = pixelOffset + pixels;
    // Also rejects layouts that a 32-bit off_t cannot address.
    return fileBytes <= static_cast<uint64_t>(std::numeric_limits<off_t>::max());
}

MemoryFile::MemoryFile(int fd, std::string path, uint64_t memoryBytes)
    : fd_(fd), path_(std::move(path)), memoryBytes_(memoryBytes) {}

MemoryFile::~MemoryFile() {
    unmapData();
    if (header_)
        ::munmap(header_, kMemoryFileHeaderBytes);
    ::close(fd_);  // also releases the lock
}

std::unique_ptr<MemoryFile> MemoryFile::open(const std::string &path, uint64_t memoryBytes,
                                             std::string &error, std::string &notice) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open memory file " + path + ": " + systemError();
        return nullptr;
    }
    // From here on f owns fd, so every failing return below closes the descriptor and drops the
    // lock.
    std::unique_ptr<MemoryFile> f(new MemoryFile(fd, path, memoryBytes));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "memory file " + path + " is not a regular file";
        return nullptr;
    }
    // Non-blocking: if another process holds the file, this fails at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = "memory file " + path + " is in use by another board or simulation";
        return nullptr;
    }
    MemoryFileHeader h{};
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > 0) {
        // A short file, or one without the magic, is refused before anything is written to it.
        if (size < kMemoryFileHeaderBytes ||
            ::pread(fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h) ||
            std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
            error = "memory file " + path + " is not a frame memory file; it is left as it is";
            return nullptr;
        }
        const std::string why = mismatch(h, memoryBytes, size);
        if (!why.empty())
            notice = "memory file " + path + " " + why + "; its frames are given up";
    }
    if (size == 0 || !notice.empty()) {
        // Truncating to zero first throws away every stored byte, so the regrown header page reads
        // as zeros.
        if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, kMemoryFileHeaderBytes) != 0) {
            error = "cannot lay out memory file " + path + ": " + systemError();
            return nullptr;
        }
    }
    if (!f->mapHeader()) {
        error = "cannot map memory file " + path + ": " + systemError();
        return nullptr;
    }
    // A new or given-up file gets a fresh header; a matching one keeps its counters, flash table
    // and layout, and its table and frames are mapped.
    if (size == 0 || !notice.empty())
        f->initialise();
    else if (f->header_->buffers > 0 && !f->mapData()) {
        error = "cannot map memory file " + path + ": " + systemError();
        return nullptr;
    }
    return f;
}

void MemoryFile::initialise() {
    // Value-initialised: no layout, an empty flash table, and counters at CaptureCounters'
    // defaults, so the next capture is number 1.
    MemoryFileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kMemoryFileVersion;
    h.headerBytes = kMemoryFileHeaderBytes;
    h.entryBytes = sizeof(StoredFrame);
    h.pixelFormat = kPixelFormat;
    h.memoryBytes = memoryBytes_;
    *header_ = h;
}

bool MemoryFile::mapHeader() {
    void *p = ::mmap(nullptr, kMemoryFileHeaderBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED)
        return false;
    header_ = static_cast<MemoryFileHeader *>(p);
    return true;
}

bool MemoryFile::mapData() {
    uint64_t fileBytes = 0;
    if (!layoutBytes(memoryBytes_, header_->width, header_->height, header_->buffers, pixelOffset_,
                     fileBytes))
        return false;
    dataBytes_ = fileBytes - kMemoryFileHeaderBytes;
    // The mapping starts at the end of the header page, where the table begins, so data_ indexes
    // the table and, from pixelOffset_ minus the header, the frame bytes.
    void *p = ::mmap(nullptr, dataBytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                     kMemoryFileHeaderBytes);
    if (p == MAP_FAILED) {
        dataBytes_ = 0;
        return false;
    }
    data_ = static_cast<uint8_t *>(p);
    return true;
}

void MemoryFile::unmapData() {
    if (data_)
        ::munmap(data_, dataBytes_);
    data_ = nullptr;
    dataBytes_ = 0;
}

bool MemoryFile::layOut(int width, int height, int buffers) {
    unmapData();
    // Not laid out until the end: a process killed on the way leaves a file
    // that the next open lays out anew.
    header_->width = header_->height = header_->buffers = 0;
    header_->flashCount = 0;
    // Truncating to the header drops every table entry and frame byte; if a later step fails, the
    // store stays not laid out.
    if (::ftruncate(fd_, kMemoryFileHeaderBytes) != 0)  // drops every stored frame
        return false;
    uint64_t pixelOffset = 0, fileBytes = 0;
    if (!layoutBytes(memoryBytes_, width, height, buffers, pixelOffset, fileBytes))
        return false;
    // The table gets its disk room now; frame bytes when they are loaded.
    const uint64_t table = pixelOffset - kMemoryFileHeaderBytes;
    // Extending with ftruncate leaves the whole body sparse, and only the table is then given disk
    // room. On failure the file goes back to the header alone, which matches the header's zero
    // layout.
    if (::ftruncate(fd_, static_cast<off_t>(fileBytes)) != 0 ||
        (table > 0 &&
         ::posix_fallocate(fd_, kMemoryFileHeaderBytes, static_cast<off_t>(table)) != 0)) {
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, kMemoryFileHeaderBytes);
        return false;
    }
    header_->width = width;
    header_->height = height;
    header_->buffers = buffers;
    if (buffers > 0 && !mapData()) {
        header_->width = header_->height = header_->buffers = 0;
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, kMemoryFileHeaderBytes);
        return false;
    }
    return true;
}

StoredFrame MemoryFile::entry(int buffer) const {
    StoredFrame e;
    // A buffer out of range, or a store with nothing mapped, reads as an empty entry; the entry is
    // copied out of the mapping.
    if (data_ && buffer >= 1 && buffer <= header_->buffers)
        std::memcpy(&e, data_ + static_cast<size_t>(buffer - 1) * sizeof e, sizeof e);
    return e;
}

void MemoryFile::setEntry(int buffer, const StoredFrame &e) {
    if (data_ && buffer >= 1 && buffer <= header_->buffers)
        std::memcpy(data_ + static_cast<size_t>(buffer - 1) * sizeof e, &e, sizeof e);
}

bool MemoryFile::reserveBytes(int first, int last) {
    if (!data_ || first < 1 || last > header_->buffers || first > last)
        return false;
    const uint64_t frame = static_cast<uint64_t>(header_->width) * header_->height;
    // For example, with frames of 1310720 bytes and buffers 3 to 4: room from pixelOffset_ +
    // 2621440, for 2621440 bytes.
    const uint64_t at = pixelOffset_ + static_cast<uint64_t>(first - 1) * frame;
    const uint64_t length = static_cast<uint64_t>(last - first + 1) * frame;
    return ::posix_fallocate(fd_, static_cast<off_t>(at), static_cast<off_t>(length)) == 0;
}

void MemoryFile::putBytes(int buffer, FrameBytes bytes) {
    const size_t frame = static_cast<size_t>(header_->width) * header_->height;
    // Null bytes, bytes of the wrong size or a buffer out of range store nothing.
    if (!data_ || buffer < 1 || buffer > header_->buffers || !bytes || bytes->size() != frame)
        return;
    uint8_t *at =
        data_ + (pixelOffset_ - kMemoryFileHeaderBytes) + static_cast<size_t>(buffer - 1) * frame;
    std::memcpy(at, bytes->data(), frame);
}

FlashRect MemoryFile::flashRect(uint8_t slot) const {
    // The count is capped at the table's slots, whatever the header holds.
    const uint32_t count = std::min<uint32_t>(header_->flashCount, kFlashSlots);
    return slot >= 1 && slot <= count ? header_->flashes[slot - 1] : FlashRect{};
}

uint8_t MemoryFile::flashSlot(const FlashRect &rect) {
    const uint32_t count = std::min<uint32_t>(header_->flashCount, kFlashSlots);
    for (uint32_t i = 0; i < count; ++i)
        if (header_->flashes[i] == rect)
            return static_cast<uint8_t>(i + 1);
    if (count >= kFlashSlots)
        return 0;
    // The rectangle first, then the count that makes it part of the table.
    header_->flashes[count] = rect;
    header_->flashCount = count + 1;
    return static_cast<uint8_t>(count + 1);
}

FrameBytes MemoryFile::bytes(int buffer) const {
    const size_t frame = static_cast<size_t>(header_->width) * header_->height;
    if (!data_ || buffer < 1 || buffer > header_->buffers)
        return nullptr;
    const uint8_t *at =
        data_ + (pixelOffset_ - kMemoryFileHeaderBytes) + static_cast<size_t>(buffer - 1) * frame;
    // Each call copies a whole frame. A buffer in range always gives bytes, zeros where nothing
    // was written, since holes in a sparse file read as zeros.
    return std::make_shared<const std::vector<uint8_t>>(at, at + frame);
}

}  // namespace lumopci
