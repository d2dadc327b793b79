// An AVI file opened for reading through FFmpeg's demuxers and decoders:
// any file with a video stream FFmpeg can decode, not only the console's
// own. It gives the frame size, the frame count, the frame rate, and the
// frame at a position as a 24-bit picture.
//
// A frame is reached by seeking to the key frame before it and decoding
// forward; the decoder's position is kept, so reading frames in order
// decodes each packet once and never seeks, up to the frames the decoder
// gives out only when told the file has ended. A frame that cannot be decoded
// (damaged data, cut-off file, a picture of another size) is refused with
// the reason; no picture of another frame is ever handed out in its place.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

namespace platform {

class AviReader {
  public:
    // Opens path; null, with the reason in error, when it is no video FFmpeg
    // can read (missing, foreign, damaged, no video stream, no decoder).
    static std::unique_ptr<AviReader> Open(const QString &path, QString *error);
    ~AviReader();
    AviReader(const AviReader &) = delete;
    AviReader &operator=(const AviReader &) = delete;

    int width() const;
    int height() const;
    // Frames of the video stream that can be read (at least 1).
    int frameCount() const;
    // The frame count the file's header gives; 0 when it gives none.
    int framesAnnounced() const;
    // Whether the file ends before its last frame: fewer frames can be read
    // than the header gives (a file cut short).
    bool endsEarly() const;
    // Frames per second of the stream, 0 when the file does not say.
    double frameRate() const;
    // The codec's short name ("mjpeg", "ffv1", "rawvideo", ...).
    QString codecName() const;

    // Decodes frame n (0-based) into picture (Format_BGR888, width x height).
    // False, with the reason in error, when n is out of range or the frame
    // cannot be decoded; picture is then left as it was.
    bool ReadFrame(int n, QImage &picture, QString *error);

    // How often ReadFrame had to seek (for measurements and tests).
    int seeks() const;

  private:
    struct Impl;
    explicit AviReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace platform
