#include "raw_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <lumopci.h>

namespace lumopci {

namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool writeAll(int fd, const uint8_t *p, size_t n, off_t at) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, at);
        if (w <= 0)
            return false;
        p += w, n -= static_cast<size_t>(w), at += w;
    }
    return true;
}

bool readAll(int fd, uint8_t *p, size_t n, off_t at) {
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, at);
        if (r <= 0)
            return false;
        p += r, n -= static_cast<size_t>(r), at += r;
    }
    return true;
}

}  // namespace

int writeRawSlots(const std::string &path, long long firstSlot,
                  const std::vector<FrameBytes> &frames) {
    if (firstSlot < 1)
        return PXERBADPARM;
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return PXERNOFILE;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto &f = *frames[i];
        const off_t at = static_cast<off_t>(firstSlot - 1 + static_cast<long long>(i)) *
                         static_cast<off_t>(f.size());
        if (!writeAll(fd.get(), f.data(), f.size(), at))
            return PXERROR;
    }
    return 0;
}

int readRawSlots(const std::string &path, long long firstSlot, int count, size_t frameBytes,
                 std::vector<FrameBytes> &frames) {
    if (firstSlot < 1 || count < 1 || frameBytes == 0)
        return PXERBADPARM;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return PXERNOFILE;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return PXERNOFILE;
    const off_t start = static_cast<off_t>(firstSlot - 1) * static_cast<off_t>(frameBytes);
    if (st.st_size < start + static_cast<off_t>(count) * static_cast<off_t>(frameBytes))
        return PXERNOFILE;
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
