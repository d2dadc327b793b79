#include "raw_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <lumopci.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace lumopci {

namespace {

// Closes the descriptor without touching errno: a failure's reason stays
// for the caller.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            const int kept = errno;
            ::close(fd_);
            errno = kept;
        }
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

constexpr size_t kGatherBytes = 4 << 20;
constexpr size_t kDirectBytes = 256 << 10;

// Writes n bytes at offset at and starts their way to the disk at once.
// A save of many frames thus keeps the disk busy while the next frames are
// made, instead of leaving gigabytes of dirty pages for the final flush.
bool writeAll(int fd, const uint8_t *p, size_t n, off_t at) {
    const off_t from = at;
    const size_t length = n;
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = EIO;
            return false;
        }
        p += w, n -= static_cast<size_t>(w), at += w;
    }
    // Only a hint: a file system that cannot do it still gets the bytes.
    ::sync_file_range(fd, from, static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
    return true;
}

bool readAll(int fd, uint8_t *p, size_t n, off_t at) {
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, at);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            if (r == 0)
                errno = EIO;
            return false;
        }
        p += r, n -= static_cast<size_t>(r), at += r;
    }
    return true;
}

}  // namespace

bool slotBytes(long long firstSlot, long long count, size_t frameBytes, off_t &start, off_t &end) {
    if (firstSlot < 1 || count < 1 || frameBytes == 0 ||
        frameBytes > static_cast<size_t>(std::numeric_limits<off_t>::max()))
        return false;
    const auto bytes = static_cast<off_t>(frameBytes);
    off_t length = 0;
    return !__builtin_mul_overflow(static_cast<off_t>(firstSlot - 1), bytes, &start) &&
           !__builtin_mul_overflow(static_cast<off_t>(count), bytes, &length) &&
           !__builtin_add_overflow(start, length, &end);
}

int writeRawSlots(const std::string &path, long long firstSlot, int count, size_t frameBytes,
                  const std::function<FrameBytes(int)> &frameAt) {
    off_t start = 0, end = 0;
    if (!slotBytes(firstSlot, count, frameBytes, start, end))
        return PXERBADPARM;
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return PXERNOFILE;
    // Small frames are gathered into writes of up to kGatherBytes; larger
    // ones, or a single frame, go straight from their own bytes.
    if (frameBytes >= kDirectBytes || count == 1) {
        off_t at = start;
        for (int i = 0; i < count; ++i, at += static_cast<off_t>(frameBytes)) {
            const FrameBytes f = frameAt(i);
            if (!f || f->size() != frameBytes)
                return PXERBADPARM;
            if (!writeAll(fd.get(), f->data(), frameBytes, at))
                return PXERROR;
        }
        return 0;
    }
    std::vector<uint8_t> pending;
    pending.reserve(std::min(kGatherBytes, frameBytes * static_cast<size_t>(count)));
    off_t at = start;
    auto flush = [&] {
        const bool ok = writeAll(fd.get(), pending.data(), pending.size(), at);
        at += static_cast<off_t>(pending.size());
        pending.clear();
        return ok;
    };
    for (int i = 0; i < count; ++i) {
        const FrameBytes f = frameAt(i);
        if (!f || f->size() != frameBytes)
            return PXERBADPARM;
        if (pending.size() + frameBytes > kGatherBytes && !flush())
            return PXERROR;
        pending.insert(pending.end(), f->begin(), f->end());
    }
    return flush() ? 0 : PXERROR;
}

int readRawSlots(const std::string &path, long long firstSlot, int count, size_t frameBytes,
                 std::vector<FrameBytes> &frames) {
    off_t start = 0, end = 0;
    if (!slotBytes(firstSlot, count, frameBytes, start, end))
        return PXERBADPARM;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return PXERNOFILE;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return PXERNOFILE;
    if (!S_ISREG(st.st_mode) || st.st_size < end) {
        errno = 0;  // no fault of the system: the file cannot hold the buffers
        return PXERNOFILE;
    }
    frames.clear();
    for (int i = 0; i < count; ++i) {
        auto f = std::make_shared<std::vector<uint8_t>>(frameBytes);
        if (!readAll(fd.get(), f->data(), frameBytes, start + static_cast<off_t>(i) * frameBytes))
            return PXERNOFILE;
        frames.push_back(std::move(f));
    }
    return 0;
}

}  // namespace lumopci
