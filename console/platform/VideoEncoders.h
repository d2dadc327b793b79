// The compressors a video file can be written with: this machine's FFmpeg
// encoders that fit the AVI container, each with its FourCC, its names and
// the mapping of the console's quality (0-10000) onto its own scale.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

// How an encoder takes a quality.
enum class QualityScale {
    None,    // lossless or uncompressed: no quality to choose
    QScale,  // quantiser 2 (best) to 31 (smallest)
    Crf,     // constant rate factor 10 (best) to 40 (smallest)
};

struct VideoEncoderInfo {
    std::uint32_t fourcc;    // the AVI handler, e.g. 'MJPG'
    QString description;     // the compressor list's text
    QString shortName;       // at most 16 characters
    const char *ffmpegName;  // libavcodec's encoder; nullptr for uncompressed frames
    QualityScale scale;
    bool intraOnly;  // every frame is a key frame
    bool lossless;
};

// The quality used when none was chosen (a negative quality).
inline constexpr int kDefaultVideoQuality = 7500;
inline constexpr int kMaxVideoQuality = 10000;

// A quality on an encoder's own scale; value is 0 for QualityScale::None.
struct EncoderQuality {
    QualityScale scale = QualityScale::None;
    int value = 0;
};

// Quality 10000 is the best the scale offers and 0 the smallest file;
// values above 10000 count as 10000, negative ones as the default.
EncoderQuality MapQuality(QualityScale scale, int quality);

// The encoders this machine's FFmpeg really has and can open, uncompressed
// frames ('DIB ') first. Worked out once.
const std::vector<VideoEncoderInfo> &AvailableVideoEncoders();

// The available encoder of a handler; handler 0 means uncompressed frames,
// as 'DIB ' does. nullptr when this machine has no such encoder.
const VideoEncoderInfo *FindVideoEncoder(std::uint32_t fourcc);

}  // namespace platform
