// What the console hands the AVI writer: the stream header, the compression
// options entry and the frame format (the device-independent bitmap header
// of a frame). Fields not set stay 0.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

struct AviRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The video stream's header. The file plays at dwRate / dwScale frames per
// second (25 when either is 0); dwLength is the frame count the caller
// plans, while the file always records the frames really written.
struct AviStreamInfo {
    std::uint32_t fccType = 0;     // 'vids'
    std::uint32_t fccHandler = 0;  // the handler the stream is meant for
    std::uint32_t dwScale = 0;
    std::uint32_t dwRate = 0;
    std::uint32_t dwLength = 0;
    std::uint32_t dwSuggestedBufferSize = 0;
    std::int32_t dwQuality = 0;
    AviRect rcFrame;  // the frame size
};

inline constexpr std::uint32_t AVICOMPRESSF_KEYFRAMES = 0x4;
inline constexpr std::uint32_t AVICOMPRESSF_VALID = 0x8;

// One compression-options entry: the compressor (handler, 'DIB ' or 0 for
// uncompressed frames) and its quality 0-10000 (negative: its default).
// dwKeyFrameEvery counts only with AVICOMPRESSF_KEYFRAMES in dwFlags.
struct AviCompressOptions {
    std::uint32_t fccType = 0;
    std::uint32_t fccHandler = 0;
    std::uint32_t dwKeyFrameEvery = 0;
    std::int32_t dwQuality = 0;
    std::uint32_t dwBytesPerSecond = 0;
    std::uint32_t dwFlags = 0;
};

// The format of a frame: width, height (rows stored bottom-up), 24 bits per
// pixel, or 8 with a colour table of up to 256 entries.
struct AviFrameFormat {
    int width = 0;
    int height = 0;
    int bitCount = 24;
    std::vector<QRgb> colorTable;

    bool operator==(const AviFrameFormat &) const = default;
};

// The format of a frame bitmap: QImage::Format_BGR888 is 24 bits per pixel,
// Format_Indexed8 8 bits with its colour table and Format_Grayscale8 8 bits
// with a grey table. Anything else (or an empty image) gives false and the
// reason.
bool FrameFormatOf(const QImage &bitmap, AviFrameFormat &format, QString *reason = nullptr);

// The 256 grey levels, entry i = (i, i, i).
std::vector<QRgb> GreyColorTable();

}  // namespace platform
