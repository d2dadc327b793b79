// The file an AVI is written into: FFmpeg's output context over a file
// descriptor, with large blocks written straight through, the operating
// system's error kept for the message, and a flush to the disk at the end
// so that a full or failing disk shows before the file counts as saved.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

struct AVIOContext;

namespace platform {

class AviOutputFile {
  public:
    // Creates path new (OpenNewFile: never into or through what is there);
    // 0 or the errno of the failure.
    static int Create(const QString &path, std::unique_ptr<AviOutputFile> &file);
    ~AviOutputFile();  // closes the descriptor; the file stays
    AviOutputFile(const AviOutputFile &) = delete;
    AviOutputFile &operator=(const AviOutputFile &) = delete;

    AVIOContext *io() const { return io_; }

    // Writes what is buffered, flushes to the disk and closes: 0 or the
    // errno of the first failure.
    int finish();

    // The errno of the first failed write or seek, 0 when none failed.
    int systemError() const { return systemError_; }

  private:
    AviOutputFile(int fd);
    static int writeCallback(void *opaque, unsigned char *data, int size);
    static std::int64_t seekCallback(void *opaque, std::int64_t offset, int whence);

    int fd_ = -1;
    AVIOContext *io_ = nullptr;
    int systemError_ = 0;
};

}  // namespace platform
