// One opened video: an AVI file or a numbered image sequence (BMP, TIF,
// JPG) as the save-out writes them, read frame by frame into a 24-bit
// picture. Frames are counted in milliseconds (frame rate 1000), the
// trigger frame is 0.
//
// A frame that cannot be read (a file gone from the sequence, a picture of
// another size, damaged video data) is shown as a marked missing frame
// with the reason, never as the picture of another frame.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class AviReader;
}

namespace saveout {

enum class VideoKind { Avi = 0, Tif = 2, Jpg = 3, Bmp = 4 };

class TAVIinfo {
  public:
    TAVIinfo();
    ~TAVIinfo();
    TAVIinfo(const TAVIinfo &) = delete;
    TAVIinfo &operator=(const TAVIinfo &) = delete;

    // Opens fileName: an AVI when its extension is ".AVI" (any case),
    // otherwise an image sequence. 0 opened, -1 failed (the reason in
    // Error()). "Invalid filename, too many minuses" is shown by the caller.
    int Open(const QString &fileName);

    QImage Bitmap;  // the last fetched frame
    std::int32_t FrameRate = 1000;
    // An AVI's frame rate as the information file beside it gives it.
    std::optional<std::int32_t> InfoFrameRate;
    std::int32_t CurrentFrame = 0;
    std::int32_t FirstFrame = 0;
    std::int32_t LastFrame = 0;
    std::int32_t TriggerFrame = 0;
    std::int32_t EndFrame = 0;
    std::int32_t PlaybackStep = 1;
    double SecondsPerFrame = 0.001;
    double Time = 0.0;
    std::int32_t MarkIn = 0, MarkOut = 0;
    VideoKind Kind = VideoKind::Avi;
    int DigitCount = 1;
    bool SingleImage = false;
    QString Prefix;      // folder + "/" + base name of a sequence
    QString NumberText;  // the last formatted frame number
    QString FileName;    // the file the operator chose
    QString Extension;   // a sequence's extension as chosen (".bmp", ".TIF", ...)

    bool Opened() const { return opened_; }
    // Why the open failed, or why the last frame could not be read.
    const QString &Error() const { return error_; }
    // Whether the last fetch gave a marked missing frame.
    bool LastFrameMissing() const { return missing_; }
    // Frames after a gap in the sequence that are not shown; 0 without one.
    int FramesAfterGap() const { return framesAfterGap_; }
    // The number of the first missing file of a sequence with a gap.
    std::int32_t GapFrame() const { return EndFrame; }
    // An AVI that ends before the frame count its header gives (a file cut
    // short): its frames are those that can be read whole.
    bool EndsEarly() const;
    // The frame count an AVI's header gives; 0 for a sequence or none.
    int FramesAnnounced() const;

    // The picture of the current frame, clamped into the video first.
    const QImage &GetVideoFrame();

  private:
    int openAvi();
    int openSequence();
    QString framePath(std::int32_t n);
    void countAfterGap();
    void showMissing(const QString &reason);

    std::unique_ptr<platform::AviReader> avi_;
    QSize frameSize_;
    bool opened_ = false;
    bool missing_ = false;
    int framesAfterGap_ = 0;
    QString error_;
};

}  // namespace saveout
