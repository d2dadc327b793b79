// The pictures of a camera's recording for the tracker: the area asked for
// of the frame's buffer, rendered by the grabber (with the white balance
// and gamma the display uses) into a picture of the area's own size, and
// turned grey. Only the area is rendered, never the whole frame, so
// tracking reads far less than playback does.
#pragma once

#include <vector>

#include "PictureSource.h"
#include "camera/Segments.h"

namespace tracking {

class CameraPictures : public PictureSource {
  public:
    CameraPictures(int unitMask, const camera::SegmentRecord &segment, QSize picture);

    QSize Size() const override { return picture_; }
    bool Read(std::int32_t frame, const QRect &area, GreyPicture &out, QString &error) override;

  private:
    int unitMask_;
    camera::SegmentRecord segment_;
    QSize picture_;
    std::vector<std::uint8_t> bgr_;
};

}  // namespace tracking
