/*
 * Writes an AVI through an FFmpeg output context whose write and seek callbacks act on a file
 * descriptor directly, keeping the first errno in systemError_. Create opens the file and builds
 * the context with this object as its opaque pointer; the muxer writes through io(); finish
 * flushes, syncs and closes, and the destructor frees the context and buffer and closes the
 * descriptor when finish has not.
 */
#include "AviOutputFile.h"

#include "FileFailure.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
// Holds header fields and index entries; frames bypass it.
constexpr int kBufferSize = 64 * 1024;
}  // namespace

int AviOutputFile::Create(const QString &path, std::unique_ptr<AviOutputFile> &file) {
    file.reset();
    const int fd = OpenNewFile(path);
    // OpenNewFile leaves the reason in errno, returned as is.
    if (fd < 0)
        return errno;
    std::unique_ptr<AviOutputFile> created(new AviOutputFile(fd));
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
    if (buffer) {
        created->io_ =
            avio_alloc_context(buffer, kBufferSize, 1, created.get(), nullptr,
                               &AviOutputFile::writeCallback, &AviOutputFile::seekCallback);
        // No context took ownership of the buffer, so it is freed here.
        if (!created->io_)
            av_free(buffer);
    }
    // Either allocation failure ends here; created's destructor closes the descriptor.
    if (!created->io_)
        return ENOMEM;
    // Whole frames go from the caller's buffer to the file without a copy.
    created->io_->direct = 1;
    file = std::move(created);
    return 0;
}

AviOutputFile::AviOutputFile(int fd) : fd_(fd) {}

AviOutputFile::~AviOutputFile() {
    if (io_) {
        // The context may have swapped its buffer, so its current one is freed, not the one
        // allocated in Create.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0)
        ::close(fd_);
}

int AviOutputFile::writeCallback(void *opaque, unsigned char *data, int size) {
    auto *self = static_cast<AviOutputFile *>(opaque);
    int left = size;
    // Short writes are continued and EINTR retried until every byte is written.
    while (left > 0) {
        const ssize_t n = ::write(self->fd_, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (!self->systemError_)
                self->systemError_ = errno;
            // Only the first errno is kept; each failure still returns its own AVERROR.
            return AVERROR(errno);
        }
        data += n;
        left -= static_cast<int>(n);
    }
    return size;
}

std::int64_t AviOutputFile::seekCallback(void *opaque, std::int64_t offset, int whence) {
    auto *self = static_cast<AviOutputFile *>(opaque);
    // AVSEEK_SIZE asks for the file's size, answered by fstat without moving the position.
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        if (::fstat(self->fd_, &st) != 0)
            return AVERROR(errno);
        return st.st_size;
    }
    const off_t at = ::lseek(self->fd_, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    if (at < 0) {
        if (!self->systemError_)
            self->systemError_ = errno;
        return AVERROR(errno);
    }
    return at;
}

int AviOutputFile::finish() {
    if (io_)
        avio_flush(io_);
    int rc = systemError_;
    // A context error with no recorded errno is reported as EIO.
    if (rc == 0 && io_ && io_->error < 0)
        rc = EIO;
    if (fd_ >= 0) {
        // The sync runs only while nothing has failed; the close always runs, and fd_ = -1 keeps
        // the destructor from closing again.
        if (rc == 0 && ::fdatasync(fd_) != 0)
            rc = systemError_ = errno;
        if (::close(fd_) != 0 && rc == 0)
            rc = systemError_ = errno;
        fd_ = -1;
    }
    return rc;
}

}  // namespace platform
