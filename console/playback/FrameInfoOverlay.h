// The frame-information line written into a camera's picture.
#pragma once

#include <QString>
#include <cstdint>

class QImage;

namespace camera {
class TSonOfLumoCam;
}

namespace playback {

// Where the line goes: its top-left corner on the picture.
inline constexpr int kFrameInfoX = 10, kFrameInfoY = 10;

// Writes the text at (10, 10), black on a white background, in the default
// font at the given size in points (at least 1).
void DrawFrameInfo(QImage &picture, const QString &text, int fontSize);

// Builds the camera's line for a frame, keeps it in FrameInfoText and writes
// it on the camera's Bitmap (under the bitmap lock) in the "FSIZE" size.
void BurnFrameInfo(camera::TSonOfLumoCam &cam, std::int32_t frame);

}  // namespace playback
