// Turning frame bitmaps into what the AVI file takes: bottom-up rows of a
// device-independent bitmap for uncompressed frames, or a picture in the
// encoder's pixel format. Part of the video layer; used by AviFile.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "YuvConversion.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;
struct SwsContext;

namespace platform {

// Bytes of one bitmap row: the pixels rounded up to whole 32-bit words.
int DibStride(int width, int bitCount);

// The bitmap's rows, bottom row first, each DibStride bytes with zero
// padding, into out (DibStride * height bytes). bitCount 24 wants
// Format_BGR888, 8 an 8-bit image.
void PackDibRows(const QImage &bitmap, int bitCount, std::uint8_t *out);

// The bitmap's colour table as 256 entries 0xAARRGGBB; entries past the
// table are the grey level of their index.
std::array<std::uint32_t, 256> PaletteOf(const QImage &bitmap);

// True when every entry of the table is a grey (red = green = blue).
bool IsGreyTable(const std::vector<QRgb> &table);

// Fills encoder pictures from frame bitmaps, converting colours when the
// encoder's pixel format is not the bitmap's: into 4:2:0 with BgrToYuv420
// (the encoders' frame threads meanwhile encode the pictures before), into
// other formats with swscale (as many threads as the machine has).
class EncoderPictureFiller {
  public:
    EncoderPictureFiller() = default;
    ~EncoderPictureFiller();
    EncoderPictureFiller(const EncoderPictureFiller &) = delete;
    EncoderPictureFiller &operator=(const EncoderPictureFiller &) = delete;

    // For pictures of width x height in target; 0 or an AVERROR.
    int prepare(int width, int height, AVPixelFormat target);

    // Converts bitmap (24-bit BGR or 8-bit with a colour table, of the
    // prepared size) into picture, which must be writable.
    int fill(const QImage &bitmap, AVFrame *picture);

  private:
    int fromBgr(const std::uint8_t *bgr, int stride, int height, AVFrame *picture);
    // The range of a 4:2:0 target BgrToYuv420 fills; none for other targets.
    std::optional<YuvRange> yuvRange() const;

    int width_ = 0;
    int height_ = 0;
    AVPixelFormat target_ = AV_PIX_FMT_NONE;
    SwsContext *sws_ = nullptr;
    AVFrame *source_ = nullptr;
    std::vector<std::uint8_t> expanded_;  // 8-bit frames as BGR for the converter
};

}  // namespace platform
