/*
 * Turns the review's selected video into the tracker's view of it: a function that, on each call,
 * snapshots the selected entry's frame range, marks, current frame, picture size and rate, or
 * gives nothing when no opened video row is selected. Pictures come from VideoPictures, which is
 * created only when the tracker calls OpenPictures, using the file name and size captured at
 * snapshot time.
 */
#include "VideoTrackSubject.h"

#include <QFileInfo>

#include "AVIClass.h"
#include "VideoReviewController.h"

namespace saveout {

namespace {

// Frames of a video for the tracker: each frame decoded once, whatever
// number of areas is read of it.
class VideoPictures : public tracking::PictureSource {
  public:
    explicit VideoPictures(const QString &file, QSize size) : size_(size) {
        opened_ = reader_.Open(file) == 0;
        if (!opened_)
            error_ = reader_.Error();
    }

    QSize Size() const override { return size_; }

    bool Read(std::int32_t frame, const QRect &area, tracking::GreyPicture &out,
              QString &error) override {
        if (!opened_) {
            error = error_;
            return false;
        }
        // loaded_ remembers which frame reader_.Bitmap holds, so reading several areas of frame 10
        // decodes it only once; a failed read clears it so the next call tries again.
        if (!loaded_ || *loaded_ != frame) {
            reader_.CurrentFrame = frame;
            reader_.GetVideoFrame();
            // A reader that ends on another frame than the one asked for is treated as a failed
            // read, not as that frame.
            if (reader_.LastFrameMissing() || reader_.CurrentFrame != frame) {
                error = QStringLiteral("Frame %1 of the video could not be read: %2")
                            .arg(frame)
                            .arg(reader_.Error());
                loaded_.reset();
                return false;
            }
            loaded_ = frame;
        }
        const QImage &picture = reader_.Bitmap;
        // Only 3-byte BGR pixels are converted. The start pointer is the area's top row plus 3
        // bytes per skipped column, so left 10 gives offset 30, and bytesPerLine steps from row to
        // row.
        if (picture.format() != QImage::Format_BGR888 || !picture.rect().contains(area)) {
            error = QStringLiteral("Frame %1 of the video is not %2 x %3 pixels.")
                        .arg(frame)
                        .arg(size_.width())
                        .arg(size_.height());
            return false;
        }
        tracking::GreyFromBgr(picture.constScanLine(area.top()) + 3 * area.left(), area.width(),
                              area.height(), static_cast<int>(picture.bytesPerLine()), out);
        return true;
    }

  private:
    TAVIinfo reader_;
    QSize size_;
    bool opened_ = false;
    QString error_;
    std::optional<std::int32_t> loaded_;
};

// AVI entries prefer the rate from their information file when it is present; other kinds use the
// review's own rate.
double frameRateOf(const TAVIinfo &video) {
    return video.Kind == VideoKind::Avi ? video.InfoFrameRate.value_or(video.FrameRate)
                                        : video.FrameRate;
}

}  // namespace

tracking::SelectedVideo VideoTrackSubject(VideoReviewController &review) {
    return [&review]() -> std::optional<tracking::VideoSubject> {
        const TAVIinfo *video = review.SelectedVideo();
        if (!video || !video->Opened())
            return std::nullopt;
        tracking::VideoSubject s;
        s.Key = video;
        s.Name = QFileInfo(video->FileName).fileName();
        s.Picture = video->Bitmap.size();
        s.FirstFrame = video->FirstFrame;
        s.LastFrame = video->LastFrame;
        s.MarkIn = video->MarkIn;
        s.MarkOut = video->MarkOut;
        s.CurrentFrame = video->CurrentFrame;
        s.FrameRate = frameRateOf(*video);
        const QString file = video->FileName;
        const QSize size = s.Picture;
        s.OpenPictures = [file, size] { return std::make_unique<VideoPictures>(file, size); };
        return s;
    };
}

}  // namespace saveout
