/*
 * Writes a new file through QIODevice in unbuffered mode, doing its own buffering. writeData
 * gathers contiguous bytes in held_ and writes them with pwrite at heldAt_ when 256 KiB are held
 * or when the writer seeks elsewhere. The first system error is kept in error_, and every later
 * write then fails. Create must come first and Finish last; Finish flushes, closes and removes the
 * file on failure, and the destructor removes a file that was never finished.
 */
#include "NewFile.h"

#include <QFile>

#include "FileFailure.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kBlock = 256 * 1024;  // bytes held back before a write
}  // namespace

NewFile::NewFile(QString path) : path_(std::move(path)) {
    held_.reserve(kBlock);
}

NewFile::~NewFile() {
    // An open descriptor here means Finish never ran, so the partial file is deleted.
    if (fd_ >= 0) {
        ::close(fd_);
        QFile::remove(path_);
    }
}

int NewFile::Create() {
    fd_ = OpenNewFile(path_);
    if (fd_ < 0)
        return error_ = errno;
    // Unbuffered passes each write straight to writeData, leaving held_ as the only buffer.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return 0;
}

bool NewFile::flushHeld() {
    const char *p = held_.data();
    std::size_t left = held_.size();
    qint64 at = heldAt_;
    // The loop resumes after partial writes and EINTR; a zero-byte write is taken as EIO so the
    // loop cannot spin.
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::pwrite(fd_, p, left, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    // held_ is emptied even after a failure; heldAt_ moves to the end of what was written.
    held_.clear();
    heldAt_ = at;
    return error_ == 0;
}

qint64 NewFile::writeData(const char *data, qint64 size) {
    if (fd_ < 0 || error_ != 0)
        return -1;
    // Bytes that do not follow those held back (the writer sought) send
    // those on first.
    const qint64 at = pos();
    // With 100 bytes held from 0, a seek back to 4 to fill in a header gives pos 4 instead of 100,
    // so the held bytes are written first and holding restarts at 4.
    if (!held_.empty() && at != heldAt_ + static_cast<qint64>(held_.size()) && !flushHeld())
        return -1;
    if (held_.empty())
        heldAt_ = at;
    held_.insert(held_.end(), data, data + size);
    // end_ keeps the furthest byte reached, so seeking back to a header does not shrink size().
    end_ = std::max(end_, at + size);
    if (held_.size() >= kBlock && !flushHeld())
        return -1;
    return size;
}

qint64 NewFile::size() const {
    return end_;
}

qint64 NewFile::readData(char *, qint64) {
    return -1;
}

int NewFile::Finish() {
    // With no descriptor, Create failed or Finish already ran: its error is returned, else EBADF.
    if (fd_ < 0)
        return error_ != 0 ? error_ : EBADF;
    flushHeld();
    // A file system that reports its failures late does so at the close.
    if (::close(fd_) != 0 && error_ == 0)
        error_ = errno;
    fd_ = -1;
    QIODevice::close();
    if (error_ != 0)
        QFile::remove(path_);
    return error_;
}

}  // namespace platform
