// Where the tracker's pictures come from: a camera's recording in the
// grabber's memory, an opened video, or (in tests) a drawn scene. The
// tracker asks for the grey level of one area of one frame at a time, so a
// source reads (renders, decodes) as little of each frame as it can.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

#include "GreyPicture.h"

namespace tracking {

class PictureSource {
  public:
    virtual ~PictureSource() = default;

    // The size of the pictures, in pixels.
    virtual QSize Size() const = 0;

    // The grey level of the area (which lies inside the picture) of the
    // frame, rendered as the screen shows it. False, with the reason in
    // error, when the frame cannot be read.
    virtual bool Read(std::int32_t frame, const QRect &area, GreyPicture &out, QString &error) = 0;
};

}  // namespace tracking
