// An AVI file being written, through FFmpeg's AVI muxer and encoders. The
// steps follow the order a save takes: create the file, create the video
// stream from its header, choose the compressor with an options entry, set
// the frame format (with the first frame), write frames, and close it.
// Every step answers 0 or an AVI error code.
//
// A file is only kept when Close succeeds. Close deletes the file when any
// step failed on the way (a refused format, a failed write, a full disk
// while finishing), so a half-written file never stays behind looking
// saved; Discard deletes it on purpose (a cancelled save), and so does the
// destructor of a file never closed.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "AviErrors.h"
#include "AviTypes.h"

struct AVPacket;

namespace platform {

class AviFile {
  public:
    // Creates path new for writing (OpenNewFile: a file or link of that name
    // makes it fail, nothing is written through a link); when it cannot,
    // systemError (if given) receives the system's error number.
    static AviResult Create(const QString &path, std::unique_ptr<AviFile> &file,
                            int *systemError = nullptr);
    ~AviFile();
    AviFile(const AviFile &) = delete;
    AviFile &operator=(const AviFile &) = delete;

    // The one video stream, from its header: frame rate dwRate / dwScale,
    // frame size rcFrame.
    AviResult CreateStream(const AviStreamInfo &info);
    // The compressor of the options entry; AVIERR_NOCOMPRESSOR when this
    // machine has none for its handler, and the encoder's refusal when it
    // cannot compress frames of the stream header's size.
    AviResult MakeCompressedStream(const AviCompressOptions &options);
    // The frame format, once, before the first frame. Fails when the
    // compressor refuses the size or the pixel format.
    AviResult SetFormat(const AviFrameFormat &format);
    // Writes the frame at position 0, 1, 2, ... (each position once, in
    // order). The bitmap must have the format set.
    AviResult Write(int position, const QImage &frame);

    // Finishes the file (flushes the compressor, writes the index and the
    // frame counts, flushes to the disk) and keeps it. When this or any
    // earlier step failed, the file is deleted and the failure returned.
    // A file without frames gets the stream header's size in 24 bits.
    AviResult Close();
    // Stops writing and deletes the file.
    void Discard();

    const QString &path() const { return path_; }
    bool hasStream() const;
    bool hasCompressedStream() const;
    int framesWritten() const;
    // The first failure of a step, 0 while none failed.
    AviResult failure() const;
    // The library's or the operating system's words for that failure.
    QString failureText() const;
    // The system's error number when the file itself failed (disk full, no
    // permission, ...), 0 when the failure was the library's or the codec's.
    int systemError() const;

  private:
    struct Impl;
    AviFile(QString path, std::unique_ptr<Impl> impl);
    AviResult fail(AviResult code, const QString &text);
    AviResult failSystem(AviStep step, int error);
    AviResult writeHeader();
    AviResult writePacket(AVPacket *packet);
    AviResult drainEncoder();
    void release(bool remove);

    QString path_;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
